// The print template designer driven as a user would: a missing template starts new under its
// own name, a field taken from the data list shows in the redrawn preview, keyboard editing,
// items dragged into another band, saving and reading back the same pages, restoring the
// default, and the right to design.
#include "print/designer.h"
#include "../../core/app/operators_support.h"
#include "framework/pdfoutput.h"
#include "framework/screenhooks.h"
#include "print/designer/designscene.h"
#include "print/designer/previewpane.h"
#include "print/designer/templatedesigner.h"
#include "print/printform.h"
#include "print/reportrenderer.h"
#include "print/templatestore.h"
#include "pdftotext.h"
#include "testenv.h"
#include "uitest.h"
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QFile>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qmx;

namespace {

// Text of a PDF, whitespace removed; a null string when the tool is missing.
QString pdfText(const QString& path) {
    // Blanks and line breaks fall wherever the extraction puts them, so with all whitespace gone a
    // phrase is found as one unbroken run. A null result is handed on as it is, which lets a
    // caller tell a missing tool from a page that holds no text.
    QString text = test::pdfText(path, 0, 0, false);
    return text.isNull() ? text : text.remove(QRegularExpression(R"(\s)"));
}

// The text on a preview page, as the pane drew it.
QString previewText(const PreviewPane* pane, int page, const QString& pdf) {
    // The page is a recorded picture, so it is replayed onto a PDF printer and the text is read
    // back from that file. What the tests search is therefore what was really drawn, not what the
    // model says should be there.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QPainter p(&printer);
    p.drawPicture(0, 0, pane->page(page));
    // Painting must end before the file is finished and read, because the PDF is only completed
    // once the painter lets go of the printer.
    p.end();
    FinishPdfFile(pdf);
    return pdfText(pdf);
}

// Compares the text of column 0 exactly, first on the top level for the data set and then one
// level below for the column. The item found still belongs to the tree, and null means that no
// such pair is listed.
QTreeWidgetItem* entry(QTreeWidget* list, const QString& set, const QString& column) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = list->topLevelItem(i);
        if (top->text(0) != set) continue;
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->text(0) == column) return top->child(c);
    }
    return nullptr;
}

// Gives the first band of that kind, or -1 when the template has none. The result is used directly
// as an index into the bands, so a caller must either know that the band exists or check first.
int bandOf(const PrintTemplate& t, PrintBand::Kind kind) {
    for (int i = 0; i < t.bands.size(); ++i)
        if (t.bands[i].kind == kind) return i;
    return -1;
}

// Each test gets its own temporary folder. Every call of store() builds a new store over the same
// two places, the user's folder and the shipped resources, so a template saved through one store
// can be read back through another only by way of the file.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The prompter is shared by all tests, so messages and queued answers left by an earlier
        // one have to go, or they would be taken for this test's own.
        test::prompter().clear();
        test::prompter().answers.clear();
    }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
    TemplateStore store() const { return TemplateStore(file("templates"), ":/templates/"); }
    // A stock document whose header has a contact the shipped template does not print.
    static PrintData document() {
        PrintData d = SampleStockDocument(3);
        // The data set is copied, extended and put back under the same name. Columns and row
        // values run in parallel, so the new column needs its value appended at the same position
        // in the row.
        PrintDataSet header = *d.dataSet("header");
        header.columns << "dw_lxr";
        header.rows[0] << QStringLiteral("联系人王小明");
        d.setDataSet("header", header);
        return d;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(DesignerTest, MissingTemplateStartsNewUnderTheNameAskedFor) {
    // Another template opened first must not carry over.
    TemplateDesigner first(store(), "其他出库单.rmf", PrintData());
    EXPECT_FALSE(first.isNewTemplate());
    // The name is passed with its old extension, but the model, the window title and the saved
    // file all carry it without.
    TemplateDesigner d(store(), "自定义单据3.rmf", PrintData());
    EXPECT_TRUE(d.isNewTemplate());
    EXPECT_EQ(d.model().name, "自定义单据3");
    EXPECT_EQ(d.windowTitle(), "打印设计 - 自定义单据3");
    for (const PrintBand& b : d.model().bands)
        for (const PrintItem& it : b.items) EXPECT_NE(it.kind, PrintItem::Kind::Field);
    // Sample data previews it; saving creates the file under that name.
    EXPECT_EQ(d.preview()->pageCount(), 1);
    ASSERT_TRUE(d.save());
    EXPECT_TRUE(QFile::exists(file("templates/自定义单据3.qpt")));
    // Opening a template only reads it: the designer opened first has left no copy in the user's
    // folder.
    EXPECT_FALSE(QFile::exists(file("templates/其他出库单.qpt")));
    EXPECT_EQ(store().load("自定义单据3"), d.model());
}

TEST_F(DesignerTest, FieldFromTheDataListShowsInTheRedrawnPreview) {
    TemplateDesigner d(store(), "其他入库单", document());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // This page is the baseline. Finding a department that the document does print shows that text
    // can be read from the preview at all, which gives the missing contact on the next check its
    // meaning.
    const QString before = previewText(d.preview(), 0, file("before.pdf"));
    if (before.isNull()) GTEST_SKIP() << "pdftotext not installed";
    EXPECT_TRUE(before.contains("生产部"));
    EXPECT_FALSE(before.contains("联系人王小明"));

    const int header = bandOf(d.model(), PrintBand::Kind::DocumentHeader);
    ASSERT_GE(header, 0);
    // A double click in the list says nothing about where the field should go, so the band is
    // selected beforehand and the new item is looked for at its end.
    d.selectBand(header);
    QTreeWidgetItem* contact = entry(d.dataList(), "header", "dw_lxr");
    ASSERT_NE(contact, nullptr);
    d.dataList()->setCurrentItem(contact);
    // Scrolling opens the parent entry and brings the item into view. Only then does its
    // rectangle, which is in viewport coordinates, give a point that a click can hit.
    d.dataList()->scrollToItem(contact);
    const QPoint at = d.dataList()->visualItemRect(contact).center();
    // The view accepts a double click only on the item that was pressed before it, so a single
    // click at the same point goes first.
    QTest::mouseClick(d.dataList()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(d.dataList()->viewport(), Qt::LeftButton, {}, at);

    const PrintItem& added = d.model().bands[header].items.last();
    EXPECT_EQ(added.kind, PrintItem::Kind::Field);
    EXPECT_EQ(added.dataSet, "header");
    EXPECT_EQ(added.column, "dw_lxr");
    EXPECT_EQ(d.preview()->shownTemplate(), d.model());
    EXPECT_TRUE(d.isModified());
    EXPECT_TRUE(previewText(d.preview(), 0, file("after.pdf")).contains("联系人王小明"));
    test::screenshot(&d, "frm_design");

    // A variable dropped on the summary band prints its value too.
    PrintData withVariable = document();
    withVariable.setVariable("备注说明", QStringLiteral("货到付款"));
    TemplateDesigner v(store(), "其他入库单", withVariable);
    // An entry is written as its kind and its names, parted by line breaks: a variable has one
    // name, a field has a data set and a column. The text tried at the end of this test fits
    // neither form and gives an invalid reference.
    const ItemRef r = v.dropEntry("variable\n备注说明", bandOf(v.model(), PrintBand::Kind::Summary), QPointF(100, 0));
    ASSERT_TRUE(r.valid());
    EXPECT_EQ(v.model().bands[r.band].items[r.item].variable, "备注说明");
    EXPECT_TRUE(previewText(v.preview(), v.preview()->pageCount() - 1, file("var.pdf")).contains("货到付款"));
    EXPECT_FALSE(v.dropEntry("column\nheader", 0, QPointF()).valid());
}

TEST_F(DesignerTest, KeyboardMovesDeletesAndSavesAndItemsAlign) {
    TemplateDesigner d(store(), "其他出库单", PrintData());
    const int band = bandOf(d.model(), PrintBand::Kind::DocumentHeader);
    const ItemRef a = d.addItem(band, [] { PrintItem it; it.text = "甲"; it.x = 20; it.y = 2; it.width = 20; it.height = 5; return it; }());
    const ItemRef b = d.addItem(band, [] { PrintItem it; it.text = "乙"; it.x = 60; it.y = 6; it.width = 30; it.height = 5; return it; }());
    QGraphicsView* view = d.view();
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        double x, y;
    };
    // An arrow key moves the item by 1 mm, with Shift by 0.1 mm. The steps add up from 60, 6:
    // right to 61, down to 6.1, left to 60.9, up to 5.1 and left to 59.9. Each expected position
    // thus depends on the steps before it.
    d.selectItem(b);
    for (const Step& s : {Step{Qt::Key_Right, {}, 61, 6}, Step{Qt::Key_Down, Qt::ShiftModifier, 61, 6.1},
                          Step{Qt::Key_Left, Qt::ShiftModifier, 60.9, 6.1}, Step{Qt::Key_Up, {}, 60.9, 5.1},
                          Step{Qt::Key_Left, {}, 59.9, 5.1}}) {
        QTest::keyClick(view, Qt::Key(s.key), s.mods);
        const PrintItem& it = d.model().bands[b.band].items[b.item];
        EXPECT_DOUBLE_EQ(it.x, s.x) << s.key;
        EXPECT_DOUBLE_EQ(it.y, s.y) << s.key;
    }
    // Items never leave their band: far up stops at its top.
    for (int i = 0; i < 10; ++i) QTest::keyClick(view, Qt::Key_Up);
    // Ten steps of 1 mm from 5.1 would end at -4.9, so the zero comes from the limit and not from
    // the count of key presses.
    EXPECT_DOUBLE_EQ(d.model().bands[b.band].items[b.item].y, 0);

    // Aligned to the current item (the one clicked last).
    d.selectItem(b);
    // The second argument adds to the selection instead of replacing it, and makes this item the
    // current one that the others are aligned to.
    d.selectItem(a, true);
    d.alignSelected(Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(d.model().bands[b.band].items[b.item].x, 20);
    d.alignSelected(Qt::AlignRight);
    EXPECT_DOUBLE_EQ(d.model().bands[b.band].items[b.item].x, 10); // right edges at 40
    // Here the centre alignment is expected to equalise widths: the second item shrinks from 30 to
    // the 20 of the reference.
    d.alignSelected(Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(d.model().bands[b.band].items[b.item].width, 20);
    EXPECT_DOUBLE_EQ(d.model().bands[a.band].items[a.item].x, 20); // the reference stays

    const qsizetype items = d.model().bands[band].items.size();
    d.selectItem(a);
    // Deleting the first of the two added items moves the second down by one index, so its old
    // reference no longer fits. From here on it is reached as the last item of the band.
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(d.model().bands[band].items.size(), items - 1);
    EXPECT_EQ(d.model().bands[band].items.last().text, "乙");

    // Ctrl+S writes the user's copy.
    d.show();
    d.activateWindow();
    // Key shortcuts and focus only work in the active window, so the key must wait until the
    // window system has activated it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(test::prompter().last(), "保存成功");
    EXPECT_FALSE(d.isModified());
    EXPECT_EQ(store().load("其他出库单"), d.model());

    // Closing with changes asks first; "是" saves them.
    d.selectItem({band, int(d.model().bands[band].items.size()) - 1});
    QTest::keyClick(view, Qt::Key_Right);
    ASSERT_TRUE(d.isModified());
    // The answer has to be queued before closing, because the question is asked and answered
    // inside that call.
    test::prompter().answers = {true};
    d.reject();
    EXPECT_TRUE(test::prompter().texts().contains("模板已修改，保存吗"));
    EXPECT_EQ(store().load("其他出库单"), d.model());
}

TEST_F(DesignerTest, MouseMovesItemsToWholeMillimetresAndDragsBandEdges) {
    TemplateDesigner d(store(), "其他出库单", PrintData());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const int band = bandOf(d.model(), PrintBand::Kind::Summary);
    PrintItem it;
    it.text = "丙";
    it.x = 100, it.y = 2, it.width = 30, it.height = 5;
    const ItemRef r = d.addItem(band, it);
    QWidget* vp = d.view()->viewport();
    // Turns millimetres within the band into viewport pixels: scaled to scene units, shifted by
    // the top of the band, then mapped through the view. It is worked out at each call, so it
    // stays right after the view has scrolled or the band has moved.
    auto at = [&](double xMm, double yMm) { return d.view()->mapFromScene(QPointF(xMm * kPxPerMm, d.bandContentTop(band) + yMm * kPxPerMm)); };
    d.view()->ensureVisible(QRectF(at(100, 2), QSizeF(200, 200)));
    QTest::mousePress(vp, Qt::LeftButton, {}, at(110, 4));
    QTest::mouseMove(vp, at(113.3, 5.6));
    QTest::mouseMove(vp, at(117.1, 6.1)); // 7.1 mm right, 2.1 mm down
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at(117.1, 6.1));
    const PrintItem& moved = d.model().bands[r.band].items[r.item];
    // The item started at 100, 2 and the mouse went 7.1 and 2.1 mm, which gives 107.1 and 4.1. The
    // position is rounded to whole millimetres, so 107 and 4 remain.
    EXPECT_DOUBLE_EQ(moved.x, 107);
    EXPECT_DOUBLE_EQ(moved.y, 4);
    EXPECT_EQ(d.preview()->shownTemplate(), d.model());

    // Resized from its bottom right corner (the item is selected).
    QTest::mousePress(vp, Qt::LeftButton, {}, at(107 + 29.6, 4 + 4.6));
    QTest::mouseMove(vp, at(107 + 33, 4 + 6));
    QTest::mouseMove(vp, at(107 + 38.1, 4 + 7.1));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at(107 + 38.1, 4 + 7.1));
    // The corner goes to where the mouse is, not by the distance it travelled. It was caught 0.4
    // mm inside the edge, so the distance would give 38.5 by 7.5, while the mouse position gives
    // 38.1 by 7.1, rounded to 38 by 7.
    EXPECT_DOUBLE_EQ(d.model().bands[r.band].items[r.item].width, 38);
    EXPECT_DOUBLE_EQ(d.model().bands[r.band].items[r.item].height, 7);
    EXPECT_DOUBLE_EQ(d.model().bands[r.band].items[r.item].x, 107);

    // The footer's bottom edge dragged 6 mm down.
    const int footer = bandOf(d.model(), PrintBand::Kind::PageFooter);
    // The height is copied before the drag, since both the mouse positions and the expected result
    // are measured from the old edge.
    const double footerHeight = d.model().bands[footer].height;
    auto edge = [&](double yMm) { return d.view()->mapFromScene(QPointF(2 * kPxPerMm, d.bandContentTop(footer) + yMm * kPxPerMm)); };
    d.view()->ensureVisible(QRectF(d.view()->mapToScene(edge(footerHeight)), QSizeF(10, 100)));
    QTest::mousePress(vp, Qt::LeftButton, {}, edge(footerHeight - 0.2));
    QTest::mouseMove(vp, edge(footerHeight + 3));
    QTest::mouseMove(vp, edge(footerHeight + 5.9));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, edge(footerHeight + 5.9));
    // Lets the work that was queued during the mouse events run before the model and the preview
    // are compared.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(d.model().bands[footer].height, footerHeight + 6);
    EXPECT_EQ(d.preview()->shownTemplate(), d.model());
}

TEST_F(DesignerTest, FieldDroppedOnABandIsEditedInThePropertyPanel) {
    TemplateDesigner d(store(), "其他出库单", document());
    const int band = bandOf(d.model(), PrintBand::Kind::DocumentHeader);
    const qsizetype items = d.model().bands[band].items.size();
    // A column dragged from the data list and let go over the band, 120.2 mm across, 8.1 down.
    QMimeData mime;
    mime.setData(kFieldMime, QStringLiteral("field\nheader\ndw_lxr").toUtf8());
    // A drop arrives in the scene only after an enter and a move, so all three are sent in the
    // order of a real drag. They are delivered at once, which is why the events can live on the
    // stack.
    for (QEvent::Type type : {QEvent::GraphicsSceneDragEnter, QEvent::GraphicsSceneDragMove, QEvent::GraphicsSceneDrop}) {
        QGraphicsSceneDragDropEvent ev(type);
        ev.setScenePos(QPointF(120.2 * kPxPerMm, d.bandContentTop(band) + 8.1 * kPxPerMm));
        ev.setMimeData(&mime);
        ev.setPossibleActions(Qt::CopyAction);
        ev.setProposedAction(Qt::CopyAction);
        QCoreApplication::sendEvent(d.scene(), &ev);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(d.model().bands[band].items.size(), items + 1);
    // New items go to the end of the band, so the old count is the index of the dropped one. The
    // panel edits the selection, and the check below that this very item is selected is what makes
    // the following edits reach it.
    const ItemRef r{band, int(items)};
    EXPECT_EQ(d.model().bands[band].items.last().column, "dw_lxr");
    EXPECT_DOUBLE_EQ(d.model().bands[band].items.last().x, 120);
    EXPECT_DOUBLE_EQ(d.model().bands[band].items.last().y, 8);
    EXPECT_EQ(d.selectedItems(), QList<ItemRef>{r});
    auto* width = d.findChild<QDoubleSpinBox*>("width");
    auto* format = d.findChild<QLineEdit*>("format");
    auto* align = d.findChild<QComboBox*>("align");
    auto* bandHeight = d.findChild<QDoubleSpinBox*>("bandHeight");
    ASSERT_TRUE(width && format && align && bandHeight);
    EXPECT_DOUBLE_EQ(width->value(), 30);
    width->setValue(45.5);
    align->setCurrentIndex(2);
    format->setText("yyyy年");
    // Setting the text from code does not emit this signal, as leaving the field or pressing Enter
    // would, so it is sent by hand.
    emit format->editingFinished();
    const PrintItem& it = d.model().bands[r.band].items[r.item];
    EXPECT_DOUBLE_EQ(it.width, 45.5);
    EXPECT_EQ(it.align, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(it.format, "yyyy年");
    // Wider than the room right of it: the item stays on the page.
    width->setValue(150);
    // The item stands at 120, so a width of 150 would put its right edge at 270. Only the sum is
    // checked: the edge ends exactly at the page width, whichever of position and width gave way.
    EXPECT_DOUBLE_EQ(d.model().bands[r.band].items[r.item].x + d.model().bands[r.band].items[r.item].width, d.pageWidthMm());

    bandHeight->setValue(25);
    EXPECT_DOUBLE_EQ(d.model().bands[band].height, 25);
    EXPECT_EQ(d.preview()->shownTemplate(), d.model());
}

TEST_F(DesignerTest, ItemDraggedIntoAnotherBandMovesThere) {
    TemplateDesigner d(store(), "其他出库单", PrintData());
    const int title = bandOf(d.model(), PrintBand::Kind::Title);
    const int header = bandOf(d.model(), PrintBand::Kind::DocumentHeader);
    const qsizetype titleItems = d.model().bands[title].items.size();
    const qsizetype headerItems = d.model().bands[header].items.size();
    // A copy, not a reference, because the item is about to leave this list.
    const PrintItem moved = d.model().bands[title].items[1];
    // The mouse left the title's second item 3 mm into the document header, 12 mm from the left.
    ItemGraphic* g = d.graphicOf({title, 1});
    ASSERT_NE(g, nullptr);
    // Setting the position moves only the graphic. The model learns of it in the next call, which
    // reads the places of the graphics back and decides by them which band an item belongs to.
    g->setPos(12 * kPxPerMm, d.bandContentTop(header) + 3 * kPxPerMm);
    d.takeGeometryFromPage();
    ASSERT_EQ(d.model().bands[title].items.size(), titleItems - 1);
    ASSERT_EQ(d.model().bands[header].items.size(), headerItems + 1);
    const PrintItem& now = d.model().bands[header].items.last();
    EXPECT_EQ(now.variable, moved.variable);
    EXPECT_DOUBLE_EQ(now.x, 12);
    EXPECT_DOUBLE_EQ(now.y, 3);
    EXPECT_EQ(d.preview()->shownTemplate(), d.model());
    QCoreApplication::processEvents(); // the page is rebuilt after the mouse event
    EXPECT_NE(d.graphicOf({header, int(headerItems)}), nullptr);
}

TEST_F(DesignerTest, SavedTemplateReadsBackToTheSamePagesAndRestoreDefaultDropsIt) {
    PrintData data = document();
    StockDocumentForm("其他入库单").apply(data);
    // Declared outside the block so that it outlives the designer. The designer is gone before the
    // template is loaded, and the comparison then rests on the file alone.
    PrintTemplate saved;
    {
        TemplateDesigner d(store(), "其他入库单", data);
        const int detail = bandOf(d.model(), PrintBand::Kind::Detail);
        d.setBand(detail, 9.5, "lines");
        d.dropEntry("field\nheader\ndw_lxr", bandOf(d.model(), PrintBand::Kind::DocumentHeader), QPointF(120, 8));
        PrintItem wrapped;
        wrapped.kind = PrintItem::Kind::Field;
        wrapped.dataSet = "lines";
        wrapped.column = "wp_mc";
        // Sizes with fractions, the wrap flag and a top alignment show whether such values survive
        // being written and read.
        wrapped.x = 150, wrapped.width = 12.3, wrapped.height = 4.5, wrapped.wrap = true, wrapped.fontSize = 7.5;
        wrapped.align = Qt::AlignRight | Qt::AlignTop;
        d.addItem(detail, wrapped);
        d.setPage("A5", true, 8, 8, 8, 8, 9);
        ASSERT_TRUE(d.save());
        saved = d.model();
    }
    const PrintTemplate read = store().load("其他入库单");
    EXPECT_EQ(read, saved);
    // Both renderings get the same data, so a difference between the pages could only come from
    // the template. Without the text tool just the text comparison is left out, and the rest of
    // the test still runs.
    ASSERT_EQ(RenderReportPdf(saved, data, file("designed.pdf")), RenderReportPdf(read, data, file("read.pdf")));
    const QString designed = pdfText(file("designed.pdf"));
    if (!designed.isNull()) {
        EXPECT_TRUE(designed.contains("联系人王小明"));
        EXPECT_EQ(pdfText(file("read.pdf")), designed);
    }

    // The user's copy wins when the designer opens again, until "恢复默认".
    TemplateDesigner again(store(), "其他入库单", data);
    EXPECT_EQ(again.model(), saved);
    test::prompter().answers = {true};
    ASSERT_TRUE(again.restoreDefault());
    EXPECT_FALSE(QFile::exists(file("templates/其他入库单.qpt")));
    QFile shipped(":/templates/其他入库单.qpt");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // The shipped file is parsed here directly, without going through the store, so the restored
    // model is checked against the source itself.
    EXPECT_EQ(again.model(), PrintTemplate::fromJson(shipped.readAll(), "其他入库单"));
    EXPECT_EQ(again.preview()->shownTemplate(), again.model());

    // A new template has no default to go back to; saved under another name it is a copy.
    TemplateDesigner fresh(store(), "自定义格式", data);
    EXPECT_FALSE(fresh.restoreDefault());
    EXPECT_EQ(test::prompter().last(), "打印模板“自定义格式”没有默认格式");
    ASSERT_TRUE(again.saveAs("其他入库单2"));
    // Only the bands are compared, as the copy carries a different name. A name with a path in it
    // is refused, so it cannot lead out of the template folder.
    EXPECT_EQ(store().load("其他入库单2").bands, again.model().bands);
    EXPECT_FALSE(again.saveAs("../x"));
}

namespace {

class DesignRightTest : public test::OperatorTest {
protected:
    void TearDown() override {
        // The hook is global and holds references to local variables of the test that set it. It
        // is taken out here because this also runs after a failed assertion, and a later dialog
        // would otherwise call into variables that are gone.
        screenHooks().runModal = nullptr;
        OperatorTest::TearDown();
    }
};

} // namespace

TEST_F(DesignRightTest, DesigningNeedsTheDocumentsModifyLevel) {
    struct Case {
        QStringList granted;
        bool opens;
    };
    int n = 0;
    for (const Case& c : {Case{{}, false}, Case{{"qtckdcx"}, false}, Case{{"qtckdxg"}, true}}) {
        ++n;
        loginAs(test::addOperator(db(), QString("9%1").arg(n), QString("设计员%1").arg(n), c.granted));
        test::prompter().clear();
        QString opened;
        // Takes the place of showing the dialog: it notes the title and returns at once as if
        // cancelled. When the right is missing the hook is never reached, so an empty title means
        // that no designer opened.
        screenHooks().runModal = [&](QDialog* dlg) {
            opened = dlg->windowTitle();
            return int(QDialog::Rejected);
        };
        DesignTemplate(nullptr, session(), "其他出库单.rmf", PrintData(), Level::OtherIssues);
        EXPECT_EQ(!opened.isEmpty(), c.opens) << c.granted.join(',').toStdString();
        if (c.opens) EXPECT_EQ(opened, "打印设计 - 其他出库单");
        else EXPECT_EQ(test::prompter().texts(), QStringList{"无此权限"});

        QWidget host;
        // The menu action is checked against the same right: it is always added with its text, but
        // enabled only for an operator who may open the designer.
        QAction* a = AddDesignAction(&host, {StockDocumentForm("其他出库单"), [] { return SampleStockDocument(2); }},
                                     Level::OtherIssues, &host);
        EXPECT_EQ(a->text(), "打印设计");
        EXPECT_EQ(a->isEnabled(), c.opens);
    }
}

// The print preview and the designer open maximised the first time, then as the user left
// them, each remembered on its own.
TEST_F(DesignRightTest, PreviewAndDesignerOpenMaximisedThenAsLeft) {
    loginAs(test::addOperator(db(), "95", "设计员", {"qtckdxg"}));
    const PrintData data = SampleStockDocument(2);
    const struct {
        const char* name;
        std::function<void()> open;
        QRect leftAt;
    } windows[] = {
        {"打印预览", [&] { PrintReport("其他出库单", data, PrintOutput::preview()); }, QRect(40, 30, 600, 420)},
        {"打印设计", [&] { DesignTemplate(nullptr, session(), "其他出库单", data, Level::OtherIssues); },
         QRect(60, 50, 640, 480)},
    };
    // Nothing is reset between the two windows. The designer's first round must still be maximised
    // although the preview was just left at normal size, which shows that they do not share one
    // stored state.
    for (const auto& w : windows) {
        for (int round = 0; round < 2; ++round) {
            bool maximised = false, opened = false;
            QSize size;
            screenHooks().runModal = [&](QDialog* dlg) {
                opened = true;
                // State and size have to be noted before the next lines change them. The dialog
                // then goes back to its normal state before it gets the geometry that the second
                // round expects to find again.
                maximised = dlg->windowState() & Qt::WindowMaximized;
                size = dlg->size();
                dlg->setWindowState(Qt::WindowNoState);
                dlg->setGeometry(w.leftAt);
                return int(QDialog::Rejected);
            };
            w.open();
            // Without this stop the second round could pass for a window that never opened, since
            // the flag for maximised starts as false.
            ASSERT_TRUE(opened) << w.name;
            if (round == 0) {
                EXPECT_TRUE(maximised) << w.name;
            } else {
                EXPECT_FALSE(maximised) << w.name;
                EXPECT_EQ(size, w.leftAt.size()) << w.name;
            }
        }
    }
}
