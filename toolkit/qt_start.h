#pragma once
// Starting Qt's application object for a program with a window.

#include <memory>

class QApplication;

// Creates the QApplication. When no window system can be reached (no display, or
// one that refuses the connection) Qt would print several lines and abort; instead
// the program says so in one line on stderr and ends with exit code 1. Whatever Qt
// reports while it starts successfully is passed on unchanged.
std::unique_ptr<QApplication> StartQtApplication(int& argc, char** argv);
