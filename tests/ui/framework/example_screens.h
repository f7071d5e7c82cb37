// A warehouse list and editor declared on the screen bases, as every list/editor pair is.
#pragma once
#include "framework/editordialog.h"
#include "framework/listscreen.h"
#include "masterdata/jc_ckinfo.h"
#include "masterdata/refdata.h"

namespace qmx::test {

// Gives the screen bases a concrete pair to work with: an editor that binds fields of one
// TJC_CKINFO record, and a list that shows the same fields as columns. All setup happens in the
// two constructors. The list also names the editor class and the record type, which is how adding,
// editing and deleting from the list reach TJC_CKINFO.
class ExampleCkEditor : public RecordEditor<TJC_CKINFO> {
public:
    ExampleCkEditor(const QVariant& key, QWidget* parent) : RecordEditor(key, QStringLiteral("仓库资料登记"), parent) {
        showKey(&TJC_CKINFO::ID, QStringLiteral("ID："));
        bind(&TJC_CKINFO::CK_NO, QStringLiteral("仓库编号："));
        bind(&TJC_CKINFO::CK_MC, QStringLiteral("仓库名称："));
        bind(&TJC_CKINFO::CK_BZ, QStringLiteral("备    注："));
        bind(&TJC_CKINFO::ck_jsf, QStringLiteral("计算仓"));
        // Comes after the binds, so the fields exist when the record is loaded.
        loadRecord();
    }
};

class ExampleCkList : public ListScreen {
public:
    explicit ExampleCkList(QWidget* parent = nullptr) : ListScreen(QStringLiteral("frm_ckinfo"), QStringLiteral("仓库资料"), parent) {
        setQuery(warehouseListQuery());
        setKeyField(QStringLiteral("ID"));
        setColumns({{"ID", "ID", 50},
                    {"CK_NO", "仓库编号", 80},
                    {"CK_MC", "仓库名称", 160},
                    {"CK_BZ", "备注", 200},
                    {.field = "ck_jsf", .caption = "计算否", .width = 60, .check = true}});
        setEditor<ExampleCkEditor>();
        setDeleteRecord<TJC_CKINFO>(QStringLiteral("确定删除当前记录吗"));
    }
};

} // namespace qmx::test
