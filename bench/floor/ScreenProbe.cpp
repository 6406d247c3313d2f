// Times a program from the outside, as its user sees it: from an input (its
// launch, or a key or button sent through XTest) to the last change on the
// screen (XDamage on the root window), the change settled once no more
// comes for a while. Each run launches the program afresh and plays the
// steps in order; the medians and every run's figure are printed, one line
// a step, start-up first:
//
//   NAME<TAB>MEDIAN_MS<TAB>RUN1 RUN2 ...
//
//   brivo_screen_probe [--runs N] [--settle MS] [--launch-settle MS]
//       [--at X,Y] [--step NAME=ACTION]... -- PROGRAM [ARGS...]
//
// ACTION is "click" (button 1 at X,Y of the program's window, released
// after the change settles) or keys separated by commas, each a keysym name
// after optional "ctrl+", "shift+" or "alt+" (ctrl+plus, ctrl+1, z). A NAME
// beginning with "-" is played but not timed.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Step {
  std::string name;
  std::string action;
  bool timed() const { return name.empty() || name[0] != '-'; }
};

struct Options {
  int runs = 5;
  int settleMs = 100;
  int launchSettleMs = 500;
  int timeoutMs = 15000;
  int atX = 200;
  int atY = 150;
  std::vector<Step> steps;
  std::vector<char*> program;
};

class Probe {
 public:
  explicit Probe(Display* display) : display_(display) {
    int error = 0;
    XDamageQueryExtension(display_, &damageEvent_, &error);
    // Every change on the screen lands on the root window or one inside it.
    damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportRawRectangles);
    XSync(display_, False);
  }

  // The last change on the screen after `since`, once none has come for
  // `settleMs`; nullopt when none came before the timeout.
  std::optional<Clock::time_point> Settle(Clock::time_point since, int settleMs, int timeoutMs) {
    std::optional<Clock::time_point> last;
    const Clock::time_point limit = since + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == damageEvent_ + XDamageNotify) last = Clock::now();
      }
      const Clock::time_point now = Clock::now();
      const Clock::time_point quietUntil =
          (last ? *last : since) + std::chrono::milliseconds(settleMs);
      if ((last || settleMs == 0) && now >= quietUntil) return last;
      if (now >= limit) return last;
      const Clock::time_point wake = last ? std::min(quietUntil, limit) : limit;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
      poll(&fd, 1, static_cast<int>(std::max<long long>(1, wait)));
    }
  }

  // Waits until the screen has been still for `settleMs`.
  void Quiet(int settleMs) {
    for (int i = 0; i < 50; ++i) {
      const Clock::time_point start = Clock::now();
      if (!Settle(start, settleMs, settleMs)) return;
    }
  }

  // The top-level window whose _NET_WM_PID is `pid`, mapped, or None.
  Window WindowOf(pid_t pid) {
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", True);
    if (pidAtom == None) return None;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
      return None;
    Window found = None;
    for (unsigned i = count; i-- > 0 && found == None;) {
      Atom type = None;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, AnyPropertyType, &type,
                             &format, &items, &after, &data) == Success &&
          data && items == 1 && format == 32 &&
          static_cast<pid_t>(*reinterpret_cast<long*>(data)) == pid) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable)
          found = children[i];
      }
      if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
  }

  // Sends one key with its modifiers, down and up.
  bool Key(const std::string& chord) {
    std::vector<KeyCode> held;
    std::string rest = chord;
    for (;;) {
      const std::size_t plus = rest.find('+');
      if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size()) break;
      const std::string modifier = rest.substr(0, plus);
      const char* name = modifier == "ctrl"    ? "Control_L"
                         : modifier == "shift" ? "Shift_L"
                         : modifier == "alt"   ? "Alt_L"
                                               : nullptr;
      if (!name) break;
      held.push_back(XKeysymToKeycode(display_, XStringToKeysym(name)));
      rest = rest.substr(plus + 1);
    }
    const KeySym sym = XStringToKeysym(rest.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
    if (code == 0) {
      std::fprintf(stderr, "no key for \"%s\"\n", chord.c_str());
      return false;
    }
    // A symbol on the shifted level needs Shift as well ("plus").
    if (XkbKeycodeToKeysym(display_, code, 0, 0) != sym &&
        XkbKeycodeToKeysym(display_, code, 0, 1) == sym)
      held.push_back(XKeysymToKeycode(display_, XStringToKeysym("Shift_L")));
    for (const KeyCode k : held) XTestFakeKeyEvent(display_, k, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    for (auto k = held.rbegin(); k != held.rend(); ++k)
      XTestFakeKeyEvent(display_, *k, False, CurrentTime);
    XFlush(display_);
    return true;
  }

  void Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XFlush(display_);
  }

  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XFlush(display_);
  }

  // The window's top-left corner on the screen.
  void Origin(Window window, int* x, int* y) {
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, x, y, &child);
  }

  void Focus(Window window) {
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XFlush(display_);
  }

 private:
  Display* display_;
  int damageEvent_ = 0;
  Damage damage_ = 0;
};

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(by, from);
    parts.push_back(s.substr(from, at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

bool Parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--") {
      for (int k = i + 1; k < argc; ++k) o->program.push_back(argv[k]);
      break;
    }
    if (!hasValue) return false;
    const std::string value = argv[++i];
    if (arg == "--runs") {
      o->runs = std::max(1, std::atoi(value.c_str()));
    } else if (arg == "--settle") {
      o->settleMs = std::atoi(value.c_str());
    } else if (arg == "--launch-settle") {
      o->launchSettleMs = std::atoi(value.c_str());
    } else if (arg == "--at") {
      if (std::sscanf(value.c_str(), "%d,%d", &o->atX, &o->atY) != 2) return false;
    } else if (arg == "--step") {
      const std::size_t eq = value.find('=');
      if (eq == std::string::npos) return false;
      o->steps.push_back({value.substr(0, eq), value.substr(eq + 1)});
    } else {
      return false;
    }
  }
  if (o->program.empty()) return false;
  o->program.push_back(nullptr);
  return true;
}

pid_t Launch(const Options& o) {
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(o.program[0], o.program.data());
    std::perror(o.program[0]);
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--settle MS] [--launch-settle MS] [--at X,Y]"
                 " [--step NAME=ACTION]... -- PROGRAM [ARGS...]\n",
                 argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XDamageQueryExtension(display, &event, &error) ||
      !XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "the X server lacks DAMAGE or XTEST\n");
    return 1;
  }
  Probe probe(display);
  std::vector<std::string> names{"start-up"};
  for (const Step& s : o.steps)
    if (s.timed()) names.push_back(s.name);
  std::vector<std::vector<double>> figures(names.size());
  for (int run = 0; run < o.runs; ++run) {
    probe.Quiet(o.settleMs);
    const Clock::time_point launched = Clock::now();
    const pid_t pid = Launch(o);
    const auto shown = probe.Settle(launched, o.launchSettleMs, o.timeoutMs);
    const Window window = probe.WindowOf(pid);
    if (!shown || window == None) {
      std::fprintf(stderr, "%s showed no window\n", o.program[0]);
      Stop(pid);
      return 1;
    }
    figures[0].push_back(Ms(*shown - launched));
    int left = 0, top = 0;
    probe.Origin(window, &left, &top);
    probe.MoveTo(left + o.atX, top + o.atY);
    probe.Focus(window);
    probe.Quiet(o.settleMs);
    std::size_t timed = 1;
    for (const Step& step : o.steps) {
      const std::vector<std::string> keys =
          step.action == "click" ? std::vector<std::string>{} : Split(step.action, ',');
      // Untimed keys one by one, the last (or the only) one timed.
      for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
        if (!probe.Key(keys[k])) return 1;
        probe.Quiet(o.settleMs);
      }
      const Clock::time_point sent = Clock::now();
      if (keys.empty()) {
        probe.Button(true);
      } else if (!probe.Key(keys.back())) {
        return 1;
      }
      const auto changed = probe.Settle(sent, o.settleMs, o.timeoutMs);
      if (keys.empty()) {
        probe.Button(false);
        probe.Quiet(o.settleMs);
      }
      if (!step.timed()) continue;
      if (!changed) {
        std::fprintf(stderr, "%s: \"%s\" changed nothing on the screen\n", o.program[0],
                     step.name.c_str());
        Stop(pid);
        return 1;
      }
      figures[timed++].push_back(Ms(*changed - sent));
    }
    Stop(pid);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::printf("%s\t%.2f\t", names[i].c_str(), Median(figures[i]));
    for (const double f : figures[i]) std::printf(" %.2f", f);
    std::printf("\n");
  }
  XCloseDisplay(display);
  return 0;
}
