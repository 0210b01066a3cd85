#pragma once
// Opening a session on the desktop: the file read, whole or refused, and the replay
// over the window with a progress dialog and its Cancel button. The window's events
// are handled between the replay's steps, so it stays responsive; when the replay
// ends or is cancelled the window's run takes it over, held at the pass it reached.

#include <QString>
#include <string>
#include <variant>

#include "window/main_window_logic.h"
#include "window/session_reader.h"

class QWidget;

// The session in the file, or what is wrong with it (the line named).
std::variant<Session, std::string> ReadSessionFile(const QString& path);

// Replays the session over the window whose logic is given, and says how it ended:
// the verdict, or where Cancel held it. A finished replay leaves the dialog showing
// the verdict until it is closed.
std::string ReplaySessionOver(QWidget* window, MainWindowLogic& logic, Session session);
