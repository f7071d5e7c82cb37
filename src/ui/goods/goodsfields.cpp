// Goods fields of the editors.
#include "goods/goodsfields.h"
#include "framework/editordialog.h"
#include "goods/pickgoods.h"
#include "framework/screenhooks.h"
#include "stock/jc_wpinfo.h"
#include <QLineEdit>
#include <QToolButton>

namespace qmx {

GoodsFields::GoodsFields(QWidget* editor, const AddField& addField) : QObject(editor), m_editor(editor) {
    m_no = new QLineEdit;
    m_no->setObjectName(QStringLiteral("wp_no"));
    QToolButton* pick = nullptr;
    addField(QStringLiteral("wp_no"), QStringLiteral("物品编号："), withPickButton(m_no, &pick));
    auto pickGoods = [this] {
        const QList<int> keys = PickGoodsForText(m_editor, 0, m_no->text().trimmed());
        if (!keys.isEmpty()) emit chosen(keys.first());
    };
    connect(pick, &QToolButton::clicked, this, pickGoods);
    connect(m_no, &QLineEdit::returnPressed, this, pickGoods);
    m_name = shownOnly();
    addField(QStringLiteral("wp_mc"), QStringLiteral("物品名称："), m_name);
    m_model = shownOnly();
    addField(QStringLiteral("wp_xh"), QStringLiteral("型号："), m_model);
    m_spec = shownOnly();
    addField(QStringLiteral("wp_gg"), QStringLiteral("规格："), m_spec);
    m_measure = shownOnly();
    addField(QStringLiteral("wp_jldw"), QStringLiteral("计量单位："), m_measure);
}

std::unique_ptr<TJC_WPINFO> GoodsFields::show(Tdm& db, int goodsKey) {
    m_goods = goodsKey;
    auto g = std::make_unique<TJC_WPINFO>(db);
    if (!runFlow([&] {
            if (goodsKey > 0) g->Load(goodsKey);
        }))
        return nullptr;
    m_no->setText(g->WP_NO.get());
    m_name->setText(g->WP_MC.get());
    m_model->setText(g->WP_XH.get());
    m_spec->setText(g->WP_GG.get());
    m_measure->setText(g->WP_JLDW.get());
    return g;
}

} // namespace qmx
