#pragma once
// The question where to save a file, in the desktop's own dialog or, where there
// is none, in Qt's, with its columns wide enough for what they show.

#include <QString>

class QWidget;

// The path chosen, or an empty one when the person cancelled. proposed is the
// folder and name the dialog opens with.
QString AskSavePath(QWidget* parent, const QString& caption, const QString& proposed,
                    const QString& filter);
