// Printing the listing when no print service answers: a clear message, the
// offer of a PDF file with the same listing, and the editor's state and the
// data file left as they were. ctest points CUPS at a socket nobody listens
// on for this executable.
#include <QTest>
#include <filesystem>

#include "editor/print_listing.h"
#include "store/fault_env.h"
#include "tests/support/print_pages.h"

using namespace tolvek;
using namespace tolvek::print_test;

namespace {

// The editor window's frame, as the parent Print is called with.
Form* EditorWindow(App& app) {
  return new Form(app, FormId::Editor, "Tolvek Change Form", 8310, 4785, 0x0080FFFF,
                  0x00FF0000, QFont());
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

class PrintNoServiceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
      QSKIP("run through ctest, which points CUPS at a socket nobody listens on");
  }

  // The listing comes from the file as it is stored.
  void offersPdfOfTheStoredRecords() {
    if (!HavePdfToText()) QSKIP("pdftotext is not installed");
    TestWorld world;
    App& app = *world.app;
    auto records = Numbered(60);
    records[0] = Rec(3, 14, 5, "Mum's birthday", "A ", 1950);
    records[1] = Rec(7, 1, -12, "Dentist", "", 0);
    records[54] = Rec(1000, 9, 4, "Odd month", "M ", 2001);  // wraps, on the last page
    OpenDataFile(world, records);
    const std::string stored = ReadFileBytes(world.PathOf("Tolvek.Dat"));
    const std::int16_t file_no = app.data.FileNo();

    AnsweringDialogs dialogs;
    dialogs.answer = world.PathOf("listing.pdf");
    world.services.print_dialogs = &dialogs;
    std::unique_ptr<Form> window(EditorWindow(app));
    PrintListing(app, window.get(), 60);

    QCOMPARE(world.messages.shown.size(), std::size_t{2});
    const ShownMessage& m = world.messages.shown[0];
    QVERIFY2(Contains(m.text, "could not print the listing: no printer is set up"), m.text.c_str());
    QVERIFY(Contains(m.text, "save the listing as a PDF file"));
    QCOMPARE(m.title, std::string("Tolvek"));
    QVERIFY(m.buttons == MessageButtons::OkCancel);
    QVERIFY(m.icon == MessageIcon::Warning);
    QCOMPARE(dialogs.offered.size(), std::size_t{1});
    QVERIFY(dialogs.offered[0].ends_with("/Reminder Dates.pdf"));
    // Once written, the user is told where the file went.
    const ShownMessage& saved = world.messages.shown[1];
    QVERIFY2(saved.text.ends_with("as a PDF file:\n\n" + dialogs.answer), saved.text.c_str());
    QVERIFY(saved.icon == MessageIcon::Information);

    const std::string text = PdfText(dialogs.answer);
    const std::string diff = PdfDiffersFrom(text, LayoutListing(records));
    QVERIFY2(diff.empty(), diff.c_str());
    QCOMPARE(SplitPages(text).size(), std::size_t{2});  // record 50 opens page 2
    QVERIFY(Contains(text, "Dentist"));

    // Nothing in the file has changed.
    QCOMPARE(app.data.FileNo(), file_no);
    QCOMPARE(ReadFileBytes(world.PathOf("Tolvek.Dat")), stored);
    QVERIFY(!window->Hourglass());
  }

  // Declining the offer, or cancelling the file dialog, writes nothing and
  // asks nothing more.
  void declinedOffer() {
    TestWorld world;
    App& app = *world.app;
    OpenDataFile(world, Numbered(3));
    AnsweringDialogs dialogs;
    dialogs.answer = world.PathOf("listing.pdf");
    world.services.print_dialogs = &dialogs;

    world.messages.answers = {MessageAnswer::Cancel};
    PrintListing(app, nullptr, 3);
    QCOMPARE(world.messages.shown.size(), std::size_t{1});
    QVERIFY(dialogs.offered.empty());

    dialogs.answer.clear();  // the file dialog is cancelled
    PrintListing(app, nullptr, 3);
    QCOMPARE(world.messages.shown.size(), std::size_t{2});
    QCOMPARE(dialogs.offered.size(), std::size_t{1});
    QVERIFY(!std::filesystem::exists(world.PathOf("listing.pdf")));
  }

  // A PDF file that cannot be written is reported, not passed over.
  void unwritablePdfFile() {
    TestWorld world;
    App& app = *world.app;
    OpenDataFile(world, Numbered(3));
    AnsweringDialogs dialogs;
    dialogs.answer = world.PathOf("no such folder/listing.pdf");
    world.services.print_dialogs = &dialogs;
    std::unique_ptr<Form> window(EditorWindow(app));
    PrintListing(app, window.get(), 3);
    QCOMPARE(world.messages.shown.size(), std::size_t{2});
    const ShownMessage& m = world.messages.shown[1];
    QVERIFY2(Contains(m.text, "could not write the file \"" + dialogs.answer + "\""), m.text.c_str());
    QVERIFY(m.icon == MessageIcon::Critical);
    QVERIFY(!window->Hourglass());
  }

  // A data file that cannot be read ends in the file message; nothing is
  // printed or offered.
  void unreadableDataFile() {
    FaultEnv fault(Env::Default());
    TestWorld world(kTestNow, &fault);
    App& app = *world.app;
    OpenDataFile(world, Numbered(3));
    fault.FailAt(unsigned(FileOp::Read), 1, EIO);
    AnsweringDialogs dialogs;
    world.services.print_dialogs = &dialogs;
    PrintListing(app, nullptr, 3);
    QCOMPARE(world.messages.shown.size(), std::size_t{1});
    QVERIFY(world.messages.shown[0].icon == MessageIcon::Critical);
    QVERIFY(dialogs.offered.empty());
  }
};

QTEST_MAIN(PrintNoServiceTest)
#include "print_noservice_test.moc"
