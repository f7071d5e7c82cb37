// The windowed prompter: its boxes stand over the clerk's window and give the focus back; the
// wait window "请稍等...".
#include "framework/msgprompter.h"
#include "framework/screenhooks.h"
#include "uitest.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

QWidget* waitWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frm_cxjd" && w->isVisible()) return w;
    return nullptr;
}

// The text follows "系统提示：" on the same line: a short text on one line, a long one wrapped
// within the screen.
// Boxes run through the screen hooks' modal runner; each test puts the program's own back.
struct RestoreScreenHooks {
    ~RestoreScreenHooks() { qmx::screenHooks() = qmx::defaultScreenHooks(); }
};

TEST(WidgetPrompterTest, WaitWindowShowsTheTextAfterTheCaptionAndWrapsLongTexts) {
    const QString longText = QString("正在计算库存，请稍等。").repeated(30);
    for (const QString& text : {QString("正在计算库存..."), longText}) {
        WidgetPrompter p;
        p.showWait(text);
        QWidget* w = waitWindow();
        ASSERT_NE(w, nullptr);
        auto* label = w->findChild<QLabel*>("Label1");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "系统提示：" + text);
        EXPECT_LE(w->width(), QApplication::primaryScreen()->availableGeometry().width()) << text.size();
        // One line when it fits, several when it does not.
        const QFontMetrics fm = label->fontMetrics();
        const int padding = 2 * 16; // the label's style
        const int lines = fm.boundingRect(QRect(0, 0, label->width() - padding, 100000), Qt::TextWordWrap,
                                          label->text()).height() / fm.lineSpacing();
        EXPECT_GE(label->height(), lines * fm.lineSpacing());
        if (text == longText) EXPECT_GT(lines, 2);
        else EXPECT_EQ(lines, 1);
        test::screenshot(w, text == longText ? "frm_cxjd_long" : "frm_cxjd");
        p.hideWait();
        QApplication::processEvents();
        EXPECT_EQ(waitWindow(), nullptr);
    }
}

bool becomesActive(QWidget* w) {
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
}

// After a box the clerk's window is active again with the focus where it was, whatever window
// the window manager activated when the box went; the box stood centred over that window.
TEST(WidgetPrompterTest, BoxesStandOverTheWindowAndGiveTheFocusBack) {
    const RestoreScreenHooks restoreHooks;
    QWidget window;
    window.setWindowTitle("仓库资料");
    auto* lay = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    lay->addWidget(first);
    lay->addWidget(second);
    window.setGeometry(400, 250, 420, 320);
    QWidget elsewhere; // where the window manager puts the focus when a box closes
    elsewhere.setGeometry(20, 20, 100, 80);
    elsewhere.show();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(becomesActive(&window));

    const struct {
        const char* kind;
        std::function<void(WidgetPrompter&)> show;
    } boxes[] = {
        {"message", [](WidgetPrompter& p) { p.message("保存成功", "提示"); }},
        {"confirm", [](WidgetPrompter& p) { EXPECT_TRUE(p.confirm("是否退出系统", "提示")); }},
        {"error", [](WidgetPrompter& p) { p.error("错误:仓库名称不能为空"); }},
        {"ask", [](WidgetPrompter& p) { EXPECT_EQ(p.ask("单据已修改，保存吗？", "提示"), Prompter::Answer::Yes); }},
    };
    for (const auto& b : boxes) {
        second->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), second) << b.kind;
        WidgetPrompter p;
        QWidget* parent = nullptr;
        QPoint offCentre;
        screenHooks().runModal = [&](QDialog* d) {
            QMessageBox& box = *qobject_cast<QMessageBox*>(d);
            parent = box.parentWidget();
            box.show();
            offCentre = box.frameGeometry().center() - window.frameGeometry().center();
            test::screenshot(&box, QStringLiteral("msgbox_") + b.kind);
            box.hide();
            elsewhere.activateWindow();
            EXPECT_TRUE(becomesActive(&elsewhere));
            return int(box.buttons().size() > 1 ? QMessageBox::Yes : QMessageBox::Ok);
        };
        b.show(p);
        EXPECT_EQ(parent, &window) << b.kind;
        EXPECT_LE(offCentre.manhattanLength(), 4) << b.kind << " " << offCentre.x() << "," << offCentre.y();
        EXPECT_TRUE(becomesActive(&window)) << b.kind;
        EXPECT_EQ(QApplication::focusWidget(), second) << b.kind;
    }
}

// The save question offers 是/否/取消; each button gives its answer, and closing the box stays.
TEST(WidgetPrompterTest, AskAnswersYesNoOrCancel) {
    const RestoreScreenHooks restoreHooks;
    const struct {
        int button;
        Prompter::Answer answer;
    } cases[] = {{QMessageBox::Yes, Prompter::Answer::Yes},
                 {QMessageBox::No, Prompter::Answer::No},
                 {QMessageBox::Cancel, Prompter::Answer::Cancel},
                 {QMessageBox::NoButton, Prompter::Answer::Cancel}};
    for (const auto& c : cases) {
        QStringList texts;
        screenHooks().runModal = [&](QDialog* d) {
            for (QAbstractButton* b : qobject_cast<QMessageBox*>(d)->buttons()) texts << b->text();
            return c.button;
        };
        WidgetPrompter p;
        EXPECT_EQ(p.ask("单据已修改，保存吗？", "提示"), c.answer) << c.button;
        QStringList expected{"是", "否", "取消"};
        expected.sort();
        texts.sort();
        EXPECT_EQ(texts, expected) << c.button;
    }
}

// A window that moves the focus after the box (an editor starting its next entry in its first
// field) keeps it there: the focus is not put back on the widget that had it before the box.
TEST(WidgetPrompterTest, FocusMovedByTheWindowAfterTheBoxStaysWhereItWasPut) {
    const RestoreScreenHooks restoreHooks;
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* saveButton = new QPushButton("确定", &window);
    lay->addWidget(first);
    lay->addWidget(saveButton);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(becomesActive(&window));
    saveButton->setFocus();
    screenHooks().runModal = [](QDialog*) { return int(QMessageBox::Ok); };
    WidgetPrompter p;
    p.message("保存成功!!!", "提示");
    first->setFocus(); // the next entry
    QApplication::processEvents();
    EXPECT_TRUE(becomesActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// An editor that closes after its "保存成功" box hands the focus to the list below it.
TEST(WidgetPrompterTest, WhenTheWindowClosesAfterTheBoxTheWindowBelowGetsTheFocus) {
    const RestoreScreenHooks restoreHooks;
    QWidget list;
    list.setWindowTitle("仓库资料");
    auto* grid = new QLineEdit(&list);
    list.setGeometry(300, 200, 600, 400);
    QDialog editor(&list);
    auto* field = new QLineEdit(&editor);
    editor.setGeometry(450, 300, 300, 200);
    QWidget elsewhere;
    elsewhere.setGeometry(20, 20, 100, 80);
    elsewhere.show();
    list.show();
    list.activateWindow();
    ASSERT_TRUE(becomesActive(&list));
    grid->setFocus();
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(becomesActive(&editor));
    field->setFocus();

    WidgetPrompter p;
    screenHooks().runModal = [&](QDialog* d) {
        QMessageBox& box = *qobject_cast<QMessageBox*>(d);
        box.show();
        box.hide();
        elsewhere.activateWindow();
        EXPECT_TRUE(becomesActive(&elsewhere));
        return int(QMessageBox::Ok);
    };
    p.message("保存成功", "提示");
    editor.accept();
    EXPECT_TRUE(becomesActive(&list));
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

// With no window active (a window manager that has not activated it yet), a box still belongs
// to the modal window on top rather than opening at the screen's corner.
TEST(WidgetPrompterTest, WithoutAnActiveWindowTheBoxBelongsToTheModalWindow) {
    const RestoreScreenHooks restoreHooks;
    QWidget main;
    main.setGeometry(0, 0, 900, 700);
    main.show();
    QDialog dialog(&main);
    dialog.setGeometry(500, 300, 300, 200);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    WidgetPrompter p;
    QWidget* parent = nullptr;
    screenHooks().runModal = [&](QDialog* d) {
        QMessageBox& box = *qobject_cast<QMessageBox*>(d);
        parent = box.parentWidget();
        return int(QMessageBox::Ok);
    };
    p.message("密码不正确，请重新录入!!!", "提示");
    EXPECT_EQ(parent, &dialog);
}

} // namespace
