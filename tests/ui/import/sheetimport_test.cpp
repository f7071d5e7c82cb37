// The spreadsheet import windows driven as a clerk would: open a file, import, read the report.
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "app/sys_czyqxb.h"
#include "app/startup.h"
#include "dbfixture.h"
#include "goods/frm_wldrdj.h"
#include "masterdata/dwinfo.h"
#include "refrows.h"
#include "stock/goods.h"
#include "testenv.h"
#include "units/frm_dwdr.h"
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <xlsxwriter.h>

using namespace qmx;

namespace {

// Each test writes a real workbook to disk, hands it to an import window, then compares the
// scripted prompter's last text and the database rows with what the sheet held. Login comes first
// in each test, because the windows act on the rights of whoever is logged in.
class SheetImportTest : public test::DbTest {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        DbTest::SetUp();
        loginAdmin();
        test::prompter().clear();
    }
    void TearDown() override {
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    QString writeXlsx(const QList<QStringList>& rows) {
        // The name is fixed, so a second call in the same test replaces the first workbook.
        const QString p = dir.filePath("import.xlsx");
        lxw_workbook* wb = workbook_new(p.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].toUtf8().constData(), nullptr);
        // Closing is what writes the file and frees the workbook, so the path is of no use before
        // this. An empty string with no format leaves no cell at all, and "2.5" is stored as text.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return p;
    }
    QStringList unitsUnder(const QString& parent) {
        QStringList out;
        QSqlQuery q = db().query("SELECT dw_no FROM JC_DWINFO WHERE dw_sjbm = ? ORDER BY dw_bcbm", {parent});
        while (q.next()) out << q.value(0).toString();
        return out;
    }
};

const QStringList kUnitTitles{"编号", "名称", "联系人", "电话", "类型", "备用", "传真", "手机", "地址"};

TEST_F(SheetImportTest, UnitsFromXlsxReportTheBadRowAndImportTheOthers) {
    UnitValues cat;
    cat.dw_no = "P";
    cat.dw_mc = "导入类";
    cat.dw_lx = kUnitCustomer;
    addUnit(db(), cat);
    const QString file = writeXlsx({kUnitTitles,
                                    {"K01", "华东商贸", "张三", "021-1", "K", "", "", "", "上海"},
                                    {"K01", "重号公司", "", "", "K"},
                                    {"G01", "南方供应", "李四", "", "G"}});
    Tfrm_dwdr w("00001");
    // The chooser stands in for the file dialog, which would otherwise block the click below.
    w.setFileChooser([&](QWidget*, const QString&) { return file; });
    w.openButton()->click();
    // Four sheet rows give three grid rows, since the titles become the column headers.
    ASSERT_EQ(w.grid()->model()->rowCount(), 3);
    EXPECT_EQ(w.grid()->model()->headerData(1, Qt::Horizontal).toString(), "名称");
    w.importButton()->click();

    EXPECT_EQ(unitsUnder("00001"), (QStringList{"K01", "G01"}));
    // Sheet rows count from 1 with the titles included: K01 is row 2, its repeat row 3, G01 row 4.
    EXPECT_EQ(test::prompter().last(), "导入 2 行，拒绝 1 行：\n第 3 行：错误:单位编号有重复，估不能保存");
    // The refused row stays, numbered as in the sheet; a second "导入" cannot import the others twice.
    ASSERT_EQ(w.grid()->model()->rowCount(), 1);
    EXPECT_EQ(w.grid()->model()->headerData(0, Qt::Vertical).toString(), "3");
    EXPECT_EQ(w.grid()->model()->index(0, 1).data().toString(), "重号公司");
    EXPECT_FALSE(w.result() == QDialog::Accepted);
    EXPECT_EQ(w.importedCount(), 2);
}

TEST_F(SheetImportTest, GoodsImportedWithoutRefusalCloseTheWindow) {
    GoodsValues cat;
    cat.WP_NO = "C";
    cat.WP_MC = "五金";
    const int catId = addGoods(db(), cat);
    GoodsValues child = cat;
    child.WP_NO = "C1";
    child.WP_MC = "紧固件";
    // The code is read back by ID because the insert, not the test, supplies it.
    child.WP_SJBM = value("SELECT WP_CCBM FROM JC_WPINFO WHERE ID = ?", {catId}).toString();
    addGoods(db(), child);
    const QString file = writeXlsx({{"物料编号", "品名", "规格", "条码", "零售价", "备注"},
                                    {"W1", "螺栓", "M8", "6901", "2.5", ""},
                                    {"W2", "螺母", "M8", "", "", "散装"}});
    Tfrm_wldrdj w(child.WP_SJBM);
    ASSERT_TRUE(w.openFile(file));
    w.importButton()->click();
    EXPECT_EQ(test::prompter().last(), "导入成功");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The window imports under C's own code, where C1 already sits, so the count is C1 + W1 + W2 =
    // 3.
    EXPECT_EQ(value("SELECT COUNT(*) FROM JC_WPINFO WHERE WP_SJBM = ? AND wp_sx = '外购件'", {child.WP_SJBM}).toInt(), 3);
}

TEST_F(SheetImportTest, UnreadableFileAndViewOnlyRightsChangeNothing) {
    const QString bad = dir.filePath("broken.xlsx");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes start like a zip archive, as an xlsx does, but no archive follows. The space after
    // \x04 matters: without it the "b" would be read as another hex digit.
    f.write("PK\x03\x04 broken");
    f.close();
    Tfrm_dwdr w("00000");
    EXPECT_FALSE(w.openFile(bad));
    EXPECT_TRUE(test::prompter().last().contains("broken.xlsx"));
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    EXPECT_FALSE(w.importButton()->isEnabled());

    // A clerk who may only look at units sees the rows but cannot import them.
    const int id = test::newOperator(db(), "L1", "只读");
    AddMissingRights(db(), id);
    SetRightGranted(db(), id, "dwzlck", true);
    login(id);
    Tfrm_dwdr viewOnly("00000");
    ASSERT_TRUE(viewOnly.openFile(writeXlsx({kUnitTitles, {"K09", "某公司", "", "", "K"}})));
    // Called directly, as a click on a disabled button would do nothing and leave the method's own
    // rights check untried.
    viewOnly.importRows();
    EXPECT_EQ(test::prompter().last(), "无此权限");
    EXPECT_EQ(count("JC_DWINFO"), 0);
}

} // namespace
