#pragma once
// Qt knows the toolkit's own widgets only as plain widgets and would present them
// to a screen reader as bare panes, which it passes over. This tells it what they
// are: a window a window, a button a push button whose description can follow
// the program, the image control a picture whose description can follow what it
// shows, a spoken notice a notification, and the items of a radio group radio
// buttons that leave the naming of their group to the group.

class QObject;

// Registers the roles with Qt's accessibility. Every widget that needs them calls
// it when it is made: Qt keeps one copy, and forgets it when its application ends.
void InstallAccessibleRoles();

// For the button and the image, at the end of their constructors: drops an
// interface that Qt made for the widget before it was whole, so that a reader gets
// the widget's own.
void RenewAccessibleInterface(QObject* object);
