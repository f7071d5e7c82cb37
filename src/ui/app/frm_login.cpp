// Login window (用户登陆窗口).
#include "app/frm_login.h"
#include "app/startup.h"
#include "app/kh_yhyinfo.h"
#include "app/login.h"
#include "app/lunar.h"
#include "app/maintenance.h"
#include "app/maintenancecommands.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QInputDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qmx {

namespace {
// Asks for an operator's name and password and installs the operator who passes. The constructor
// builds the borderless window, fills the name box from the database and puts the focus where
// typing should start. eventFilter() uses isEnter(), which accepts both Return and the keypad's
// Enter, to lead from the name to the password and from there to the login button, so keyboard and
// mouse share LoginClick(). The dialog is accepted there after a successful check; OpenArchive()
// starts on another database instead and rejects.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

Tfrm_login::Tfrm_login(QWidget* parent, const QDate& today)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frm_login"));
    setWindowTitle(QStringLiteral("用户登陆窗口"));

    // Without a title bar the window draws its own edge.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("loginFrame"));
    frame->setFrameShape(QFrame::Box);
    // The rule is tied to the object name set above. A rule for QFrame in general would also draw
    // the border round the labels, because QLabel is a QFrame.
    frame->setStyleSheet(QStringLiteral("#loginFrame { border: 1px solid #5b7fa6; background: #f4f7fb; }"));

    auto* title = new QLabel(QStringLiteral("QMX ERP"), frame);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont tf = title->font();
    // Sizes are relative to the default font: from 9 points the title gets 19 and the subtitle
    // below 12.
    tf.setPointSize(tf.pointSize() + 10);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    auto* subtitle = new QLabel(QStringLiteral("进销存管理系统"), frame);
    subtitle->setObjectName(QStringLiteral("lblSubtitle"));
    QFont sf = subtitle->font();
    sf.setPointSize(sf.pointSize() + 3);
    subtitle->setFont(sf);
    subtitle->setAlignment(Qt::AlignCenter);

    m_name = new QComboBox(frame);
    m_name->setObjectName(QStringLiteral("cbName"));
    m_name->setEditable(true);
    // The box is editable so that a name can be typed, and this policy keeps typed text from being
    // added to the list.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setMinimumWidth(200);
    auto* nameLabel = new QLabel(QStringLiteral("用户名："), frame);
    nameLabel->setBuddy(m_name);

    m_password = new QLineEdit(frame);
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* passwordLabel = new QLabel(QStringLiteral("密  码："), frame);
    passwordLabel->setBuddy(m_password);

    m_dateLine = new QLabel(LoginDateLine(today), frame);
    m_dateLine->setObjectName(QStringLiteral("lblDate"));
    m_dateLine->setAlignment(Qt::AlignCenter);

    m_login = new QPushButton(QStringLiteral("登录(&L)"), frame);
    m_login->setObjectName(QStringLiteral("btnLogin"));
    m_close = new QPushButton(QStringLiteral("关闭(&X)"), frame);
    m_close->setObjectName(QStringLiteral("btnClose"));
    connect(m_login, &QPushButton::clicked, this, &Tfrm_login::LoginClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_archive = new QPushButton(QStringLiteral("年结账套(&Y)"), frame);
    m_archive->setObjectName(QStringLiteral("btnArchive"));
    connect(m_archive, &QPushButton::clicked, this, &Tfrm_login::OpenArchive);

    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_login);
    buttons->addWidget(m_close);
    buttons->addWidget(m_archive);
    buttons->addStretch();

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(30, 20, 30, 16);
    inner->addWidget(title);
    inner->addWidget(subtitle);
    inner->addSpacing(16);
    inner->addLayout(fields);
    inner->addWidget(m_dateLine);
    inner->addSpacing(8);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    // Without margins the frame covers the whole window, and its border becomes the window's edge.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    setTabOrder(m_name, m_password);
    setTabOrder(m_password, m_login);
    setTabOrder(m_login, m_close);
    // Enter is handled per field below; no button takes it as the window's default.
    m_login->setAutoDefault(false);
    m_close->setAutoDefault(false);
    m_archive->setAutoDefault(false);
    // Keys reach the combo box itself in a real session (it forwards them to its line edit
    // directly), and the line edit when sent there: watch both.
    m_name->installEventFilter(this);
    m_name->lineEdit()->installEventFilter(this);
    m_password->installEventFilter(this);

    // The names, the archive button and the subtitle all come from the session's database, so the
    // session must be connected before this window is created.
    runFlow([&] {
        const LoginList list = LoginNames(currentSession().db);
        m_name->addItems(list.names);
        // The second name is preselected; a single name is chosen as it stands.
        m_name->setCurrentIndex(list.preselected >= 0 ? list.preselected : (list.names.isEmpty() ? -1 : 0));
        // Archives are listed in the live data; an archive itself only reads.
        m_archive->setVisible(!currentSession().db.readOnly() && !Archives(currentSession().db).isEmpty());
        if (currentSession().db.readOnly()) subtitle->setText(subtitle->text() + maintenance_text::archiveOpen);
    });
    // Decided after the names are loaded: with a name already chosen only the password is left to
    // type, while an empty list leaves index -1 and the name box gets the focus.
    if (m_name->currentIndex() >= 0) m_password->setFocus();
    else m_name->setFocus();
}

// Centres the window when it is shown, by which time its size is known.
void Tfrm_login::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        // The available area leaves out space taken by the desktop, such as a task bar. A 400 by
        // 300 window in a 1920 by 1040 area lands at about (760, 370).
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void Tfrm_login::OpenArchive() {
    QStringList items;
    QList<ArchiveEntry> archives;
    // Reads the list again at the click and does not rely on what the constructor saw. On an error
    // the login simply stays open.
    if (!runFlow([&] {
        archives = Archives(currentSession().db);
    }))
        return;
    // One item per archive in the same order, so an index in `items` also fits `archives`. Full
    // name "A" with database "B" reads "A (B)"; the database name keeps archives with equal full
    // names apart.
    for (const ArchiveEntry& a : archives) items << QStringLiteral("%1 (%2)").arg(a.fullname, a.dbname);
    QInputDialog choose(this);
    choose.setWindowTitle(QStringLiteral("年结账套"));
    choose.setLabelText(QStringLiteral("账套名称："));
    choose.setComboBoxItems(items);
    choose.setComboBoxEditable(false);
    // Over the login window, which has no frame for the window manager to place it by.
    choose.adjustSize();
    // Relies on adjustSize() just above: before it, rect() need not be the size the dialog will
    // have, and the centre would be off.
    choose.move(frameGeometry().center() - choose.rect().center());
    if (execModal(&choose) != QDialog::Accepted) return;
    const qsizetype i = items.indexOf(choose.textValue());
    // Guards the access below: -1 means the text matches no item, as with an empty list.
    if (i < 0) return;
    openOtherDatabase()(ArchiveTarget(currentSession().db.config(), archives[i].dbname).describe());
    // No operator is installed on this path, so the caller sees the same result as after "关闭(&X)".
    reject();
}

// Returning true ends the handling of the key here. Otherwise it would go on to the field and
// could reach the dialog's own treatment of Enter.
bool Tfrm_login::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == m_name || watched == m_name->lineEdit()) {
            m_password->setFocus();
            // Selects what is there, so typing replaces an earlier password.
            m_password->selectAll();
            return true;
        }
        if (watched == m_password) {
            // Goes through the button and not straight to LoginClick(), so Enter acts exactly as a
            // click does.
            m_login->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Tells two failures apart: an error while asking the database ends the flow and returns at once,
// while a refused login arrives as a result with a message. Both leave the window open for another
// try.
void Tfrm_login::LoginClick() {
    LoginResult r;
    if (!runFlow([&] {
        r = Login(currentSession().db, m_name->currentText(), m_password->text());
    }))
        return;
    if (!r.ok()) {
        // The caption serves twice: as the title of the message and as the sign of which field to
        // correct. An empty one leads back to the name, any other to the password.
        prompter().message(r.message, r.caption);
        // Back to the field that needs correcting.
        if (r.caption.isEmpty()) m_name->setFocus();
        else {
            m_password->setFocus();
            m_password->selectAll();
        }
        return;
    }
    // Must come before accept(), so that the operator is in place when the modal call returns. The
    // move empties r.czy, so `r` should not be used after it.
    setGCzy(std::move(r.czy));
    accept();
}

} // namespace qmx
