#pragma once
// The application object: the program's title, its windows, the event pump, the
// request to end and the standard error report. One exists at a time; controls
// reach it through Instance().

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QApplication;
class Window;

class Application {
 public:
  // Shows a failure's message to the user.
  using ErrorReport = std::function<void(const std::string& message)>;
  // What a failure's message means and what the user can do about it, in plain
  // words; empty where there is nothing to add.
  using FailureExplanation = std::function<std::string(const std::string& message)>;

  // Starts Qt when the process has no QApplication yet, or works with the one it
  // has (the tests keep one for all their windows). argc must outlive the object.
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& Instance();

  // The program's name under which the desktop lists it (the X window class) and
  // the title of the error report. Window captions are left as they are.
  void SetTitle(const std::string& title);
  std::string Title() const;

  // The desktop entry that the desktop matches the program's windows to, named
  // without ".desktop" (the Wayland application id). Every window then shows the
  // icon of that name built into the program: the PNGs under :/icons/<name>/.
  void SetDesktopEntry(const std::string& name);

  // Creates a window, hidden; the first one created is the program's window. The
  // application owns its windows and destroys them before it ends.
  template <class TheWindow, class... Arguments>
  TheWindow& CreateWindow(Arguments&&... arguments) {
    auto window = std::make_unique<TheWindow>(std::forward<Arguments>(arguments)...);
    TheWindow& created = *window;
    AdoptWindow(std::move(window));
    return created;
  }
  Window* ProgramWindow() const;

  // Shows the program's window, asks for it to become the active window, and dispatches
  // events until the program is asked to end. Returns the exit code, 0.
  int Run();

  // Dispatches every pending event to its handler and returns when none is left.
  // Handlers may call it; events then reach their handlers inside that handler.
  void ProcessMessages();
  // The same, but dispatching events as they come until the time given (waiting
  // for them in between, without using the processor), then every one pending.
  void ProcessMessagesUntil(std::chrono::steady_clock::time_point due);

  // Asks the program to end. The event loop of Run ends as soon as control is back
  // in it; a handler that is still pumping events (a run in progress) goes on
  // until it returns on its own.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The standard error report: a message box titled with the application title,
  // with the message and its explanation, or the report set in its place (the
  // tests read it); an empty one puts the message box back.
  void ShowException(const std::string& message);
  void SetErrorReport(ErrorReport report) { errorReport_ = std::move(report); }
  void SetFailureExplanation(FailureExplanation explain) { explain_ = std::move(explain); }

 private:
  void AdoptWindow(std::unique_ptr<Window> window);
  void ShowMessageBox(const std::string& message);

  std::unique_ptr<QApplication> ownQt_;
  std::vector<std::unique_ptr<Window>> windows_;
  ErrorReport errorReport_;
  FailureExplanation explain_;
  bool terminated_ = false;
};
