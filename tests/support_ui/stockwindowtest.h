// Fixture of the stock window tests: the administrator logged in, warehouse "01 总仓" and goods
// "LS-01 十字螺丝"; a modal window no test expects fails the test instead of waiting for a click.
#pragma once
#include "dbfixture.h"
#include "framework/documentscreen.h"
#include "framework/screenhooks.h"
#include "refrows.h"
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QTest>

namespace qmx::test {

class StockWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
        wh = addWarehouse(db(), "01", "总仓");
        screw = addGoodsItem(db(), "LS-01", "十字螺丝");
        screenHooks().runModal = [](QDialog* d) {
            ADD_FAILURE() << "unexpected modal window " << d->windowTitle().toStdString();
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override {
        screenHooks() = defaultScreenHooks();
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    // Shows the window active, so that keys go where the focus is.
    static void showActive(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // A key to the widget holding the focus; events it queues (an editor closed by Enter) run.
    static void press(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k, m);
        QApplication::processEvents();
    }
    // Latin text key by key; the first key opens the cell's editor, the rest go into it.
    static void type(const QString& text) {
        for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // Text as an input method commits it (CJK), into the cell's editor opened with F2.
    static void typeCjk(const QString& text) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
    }
    // The column of the grid's current cell.
    static QString currentField(DocumentScreen& w) {
        return w.lines()->columns().value(w.grid()->currentIndex().column()).field;
    }
    // One line on a new document: the first warehouse, LS-01, quantity 1 at price 2.
    static void typeLine(DocumentScreen& w) {
        qobject_cast<QComboBox*>(w.field("ckid"))->setCurrentIndex(1);
        ASSERT_TRUE(w.lines()->setValue(0, "wp_no", "LS-01"));
        ASSERT_TRUE(w.lines()->setValue(0, "sub_wpsl", "1"));
        ASSERT_TRUE(w.lines()->setValue(0, "sub_wpdj", "2"));
    }
    // A key to the widget holding the focus; what it queues runs.
    static void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    }
    // Chinese text into the focused line edit, as an input method commits it.
    static void commit(const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    }
    // The questions asked (Prompter::ask) since the last clear.
    QStringList asked() const {
        QStringList out;
        for (const auto& s : shown.shown)
            if (s.kind == "ask") out << s.text;
        return out;
    }

    int wh = 0, screw = 0;
    ScriptedPrompter& shown = prompter();
};

} // namespace qmx::test
