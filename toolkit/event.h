#pragma once
// The events that controls raise and the one boundary through which every handler
// is called.

#include <functional>

class QObject;

// A handler bound to an event; Sender is the object that raised it.
using NotifyEvent = std::function<void(QObject* Sender)>;

// Calls the handler, if one is bound, with the sender. A failure escaping the
// handler stops here and goes to the application's error report: Qt unwinds no
// exception through its own frames, so none may leave this call.
void RaiseEvent(const NotifyEvent& handler, QObject* sender);
