// Field dictionary: the fields a find dialog offers for a table.
#include "app/tablefields.h"
#include "dbfixture.h"

namespace qmx {
namespace {

// Fills the field dictionary xt_tablefields through the shared database fixture and checks which
// of its rows tableFields() returns for one table, and with which caption.
class TableFieldsTest : public test::DbTest {};

TEST_F(TableFieldsTest, FieldsOfOneTableInTheDictionarysOrder) {
    const char* const rows[][3] = {
        {"JC_DWINFO", "dw_no", "单位编号"}, {"JC_CKINFO", "CK_NO", "仓库编号"}, {"jc_dwinfo", "dw_lxr", "联系人"},
        {"JC_DWINFO", "", "无字段"},        {"JC_DWINFO", "dw_zjm", ""},
    };
    for (const auto& r : rows)
        db().exec("INSERT INTO xt_tablefields (tbname, tbfields, fieldstype, zyfields) VALUES (?, ?, 'C', ?)",
                  {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
    QStringList got;
    for (const TableField& f : tableFields(db(), "JC_DWINFO")) got << f.field + "=" + f.caption;
    // The lower-case jc_dwinfo row counts too, the row without a field name is dropped, and an
    // empty caption falls back to the field name.
    EXPECT_EQ(got, (QStringList{"dw_no=单位编号", "dw_lxr=联系人", "dw_zjm=dw_zjm"}));
    EXPECT_TRUE(tableFields(db(), "JC_BB").isEmpty());
}

} // namespace
} // namespace qmx
