// Start-up login: the login window, modal, before the main window.
#include "app/appstart.h"
#include "app/frm_login.h"

namespace qmx {

bool RunLogin() {
    Tfrm_login w;
    return w.exec() == QDialog::Accepted;
}

} // namespace qmx
