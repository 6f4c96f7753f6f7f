# The printed listing: its layout and the editor's Print command.
add_library(tolvek_print STATIC print_listing.cpp)
target_link_libraries(tolvek_print PUBLIC tolvek_platform)
# The editor's Print button calls PrintListing.
target_link_libraries(tolvek_editor PUBLIC tolvek_print)

# The layout as text, and printing through the real print service when the
# test run has started one.
tolvek_qtest(print_listing_test SOURCES print_listing_test.cpp LIBS tolvek_print)

# Printing with no print service reachable: CUPS is pointed at a socket that
# nobody listens on, before anything in the process asks for a printer.
tolvek_qtest(print_noservice_test SOURCES print_noservice_test.cpp LIBS tolvek_print)
set_tests_properties(print_noservice_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=${TOLVEK_TEST_QPA};CUPS_SERVER=${CMAKE_CURRENT_BINARY_DIR}/print-nobody-listens.sock")
