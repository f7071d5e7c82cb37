// Goods picking and showing services.
#include "goods/pickgoods.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "goods/frm_wpdj.h"
#include "goods/frm_wpset.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "stock/goods.h"

namespace qmx {

// Runs the goods picker and the goods window modally and hands plain results back to the caller.
// PickGoodsForText tries a direct match first and falls back to PickGoods. The windows live on the
// stack, so keys and the saved flag are read before the function returns.
QList<int> PickGoods(QWidget* parent, int warehouseKey, const QString& text) {
    Tfrm_wpset picker(parent);
    picker.setWarehouseKey(warehouseKey);
    picker.setFindText(text);
    if (execModal(&picker) != QDialog::Accepted) return {};
    return picker.chosenIds();
}

QList<int> PickGoodsForText(QWidget* parent, int warehouseKey, const QString& text) {
    if (!text.trimmed().isEmpty()) {
        try {
            // Key 0 means no single match and leads on to the picker. An error instead ends with
            // an empty list, which callers see as a cancelled pick.
            if (const int id = findSingleGoods(currentSession(), text)) return {id};
        } catch (const Error& e) {
            prompter().error(e.message());
            return {};
        }
    }
    return PickGoods(parent, warehouseKey, text);
}

bool ShowGoods(QWidget* parent, int goodsKey, bool editable) {
    try {
        Tfrm_wpdj w(Tfrm_wpdj::Edit, goodsKey, QString(), parent);
        if (!editable) w.setSaveAllowed(false);
        execModal(&w);
        return w.savedAny();
    } catch (const Error& e) {
        prompter().error(e.message());
        return false;
    }
}

} // namespace qmx
