// Times a program's start-up from outside, without any help from the
// program: from the moment it is launched to the moment its work is done,
// and its peak memory.
//
//   startup_probe exit [--out FILE] -- PROGRAM ARGS...
//       until the program ends by itself (the peer and the logic driver).
//   startup_probe idle -- PROGRAM ARGS...
//       for a window program on the offscreen platform, where nothing can be
//       seen from outside: until its main thread first sleeps in the event
//       loop's wait (poll or ppoll, read from /proc/PID/syscall every 0.2 ms).
//       A Qt program reaches that wait once the events its start-up posted,
//       the first paint of its shown windows included, have all been handled;
//       a program that is starved of processor time gets there later, not
//       sooner, so a busy machine cannot cut the measure short.
//   startup_probe x11 --point X,Y [--point X,Y ...] [--colour RRGGBB] -- PROGRAM ARGS...
//       for a window program on an X server (DISPLAY): until its first
//       top-level window is mapped and shows the window's back colour at
//       every given point (window coordinates), read back from the server.
//       A freshly mapped window shows nothing of its own (no background),
//       so the colour appears only when the program's first paint arrives.
//
// Then the program is left to run for --settle-ms (1000) more, so that its
// peak memory covers the rest of its start-up (a sound it plays), killed, and
// its peak resident memory taken from wait4(). Prints one line:
//   ms=<start-up> rss_kb=<peak> cpu_ms=<processor time> [map_ms=<mapped>]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void SleepMs(double ms) {
  timespec ts{0, static_cast<long>(ms * 1e6)};
  nanosleep(&ts, nullptr);
}

// Whether the main thread of pid sleeps in poll or ppoll: the first field of
// /proc/PID/syscall is the number of the call it is blocked in, or "running".
bool WaitsInEventLoop(pid_t pid) {
  char buf[64] = {0};
  const int fd = open(("/proc/" + std::to_string(pid) + "/syscall").c_str(), O_RDONLY);
  if (fd < 0) return false;
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return false;
  const long call = std::strtol(buf, nullptr, 10);
  return (std::isdigit(static_cast<unsigned char>(buf[0])) != 0) && (call == 7 || call == 271);
}

struct Options {
  std::string mode;
  double settle_ms = 1000;
  double timeout_ms = 60000;
  std::vector<std::pair<int, int>> points;
  unsigned long colour = 0xFFFF80;
  std::string out = "/dev/null";
  std::vector<char*> argv;
};

pid_t Launch(const Options& o) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(o.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_RDWR);
    if (out >= 0) dup2(out, 1);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 2);
    }
    std::vector<char*> args = o.argv;
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

bool x_failed = false;
int IgnoreXError(Display*, XErrorEvent*) {
  x_failed = true;
  return 0;
}

// Whether the window shows the colour at every point.
bool Painted(Display* d, Window w, const Options& o) {
  for (const auto& [x, y] : o.points) {
    x_failed = false;
    XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(d, False);
    if (!image || x_failed) {
      if (image) XDestroyImage(image);
      return false;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    if (pixel != o.colour) return false;
  }
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: startup_probe exit|idle|x11 [--settle-ms N] [--timeout-ms N] [--point X,Y]... "
               "[--colour RRGGBB] [--out FILE] -- PROGRAM ARGS...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  Options o;
  o.mode = argv[1];
  int i = 2;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--settle-ms") o.settle_ms = std::atof(argv[++i]);
    else if (a == "--timeout-ms") o.timeout_ms = std::atof(argv[++i]);
    else if (a == "--colour") o.colour = std::strtoul(argv[++i], nullptr, 16);
    else if (a == "--out") o.out = argv[++i];
    else if (a == "--point") {
      int x = 0, y = 0;
      if (std::sscanf(argv[++i], "%d,%d", &x, &y) != 2) return Usage();
      o.points.emplace_back(x, y);
    } else return Usage();
  }
  for (++i; i < argc; ++i) o.argv.push_back(argv[i]);
  if (o.argv.empty()) return Usage();

  Display* display = nullptr;
  if (o.mode == "x11") {
    display = XOpenDisplay(nullptr);
    if (!display) {
      std::fprintf(stderr, "startup_probe: no X display\n");
      return 1;
    }
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
  } else if (o.mode != "exit" && o.mode != "idle") {
    return Usage();
  }

  const double t0 = NowMs();
  const pid_t pid = Launch(o);
  if (pid < 0) return 1;
  const double timeout_at = t0 + o.timeout_ms;
  double done = -1, mapped = -1;
  bool ok = true;

  if (o.mode == "idle") {
    while (NowMs() < timeout_at) {
      if (WaitsInEventLoop(pid)) {
        done = NowMs();
        break;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;
      SleepMs(0.2);
    }
    ok = done >= 0;
  } else if (o.mode == "x11") {
    Window window = 0;
    while (NowMs() < timeout_at) {
      while (XPending(display)) {
        XEvent ev;
        XNextEvent(display, &ev);
        if (ev.type == MapNotify && !window && !ev.xmap.override_redirect) {
          window = ev.xmap.window;
          mapped = NowMs();
        }
      }
      if (window && Painted(display, window, o)) {
        done = NowMs();
        break;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) break;
      SleepMs(window ? 0.2 : 0.5);
    }
    ok = done >= 0;
  }
  if (ok && o.mode != "exit") SleepMs(o.settle_ms);

  int status = 0;
  rusage usage{};
  if (o.mode != "exit") kill(pid, SIGKILL);
  wait4(pid, &status, 0, &usage);
  if (o.mode == "exit") {
    done = NowMs();
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  if (display) XCloseDisplay(display);
  const double cpu_ms = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
                        usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
  if (!ok || done < 0) {
    std::printf("failed status=%d\n", status);
    return 1;
  }
  std::printf("ms=%.3f rss_kb=%ld cpu_ms=%.1f", done - t0, usage.ru_maxrss, cpu_ms);
  if (mapped >= 0) std::printf(" map_ms=%.3f", mapped - t0);
  std::printf("\n");
  return 0;
}
