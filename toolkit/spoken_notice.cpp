#include "toolkit/spoken_notice.h"

#include <QString>

#include "toolkit/accessible_roles.h"

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  hide();
  InstallAccessibleRoles();
}

// A reader speaks a notification as it appears, so each sentence shows the notice
// anew; it is hidden again at once, having no picture of its own.
void SpokenNotice::Tell(const std::string& sentence) {
  setAccessibleName(QString::fromStdString(sentence));
  show();
  hide();
}
