// Rights window (用户权限).
#include "app/frm_yhyqx.h"
#include "framework/screenhooks.h"
#include "app/startup.h"
#include "app/kh_yhyinfo.h"
#include "app/sys_czyqxb.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "records/saverecord.h"
#include "records/tbase.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qmx {

namespace {

// Shows a module only on the first of its rows, so the list reads as groups.
class GroupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Blanks only the painted text; the model keeps the module name in every row. Each row is
    // compared with the model data of the row above, so A, A, B, B is painted as A, blank, B,
    // blank. The rows have to arrive grouped by module, or a name appears again.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() > 0 && index.sibling(index.row() - 1, index.column()).data() == index.data())
            option->text.clear();
    }
};

} // namespace

Tfrm_yhyqx::Tfrm_yhyqx(int ryid, QWidget* parent)
    : GridScreen(QStringLiteral("frm_yhyqx"), QStringLiteral("用户权限"), parent), m_ryid(ryid) {
    Tkh_yhyinfo op(currentSession().db);
    op.Load(ryid);
    // Ends the construction with an error, so no rights are added for an operator that no longer
    // exists.
    if (!op.found()) Tbase::Fail(rowGoneText());
    // Comes before the grid gets its query, so that the added rights are among the rows it reads.
    AddMissingRights(currentSession().db, ryid);

    m_no = new QLabel(op.kh_no);
    m_no->setObjectName(QStringLiteral("lblNo"));
    m_name = new QLabel(op.kh_xm);
    m_name->setObjectName(QStringLiteral("lblName"));
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("用户编号：")));
    header->addWidget(m_no);
    header->addSpacing(30);
    header->addWidget(new QLabel(QStringLiteral("用户名称：")));
    header->addWidget(m_name);
    header->addStretch();
    topArea()->addLayout(header);

    setQuery(OperatorRightsQuery(ryid));
    setKeyField(QStringLiteral("autoid"));
    setColumns({{"mk", "模块", 120},
                {"zymc", "说明", 260},
                {.field = "qxzt", .caption = "状态", .width = 60, .check = true}});
    // A Qt view does not own its delegate; the grid is passed as parent so that the delegate is
    // destroyed with it.
    grid()->setItemDelegateForColumn(grid()->columnOf(QStringLiteral("mk")), new GroupDelegate(grid()));
    grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets eventFilter see Space before the grid handles the key itself.
    grid()->installEventFilter(this);
    connect(grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // A click in another column only selects the row, so a right is not changed by accident.
        if (i.column() == grid()->columnOf(QStringLiteral("qxzt"))) toggleRow(i.row());
    });

    addToolAction(QStringLiteral("全选"), [this] { selectAll(); });
    addToolAction(QStringLiteral("重新设置"), [this] { resetRights(); });
    addToolAction(QStringLiteral("关闭"), [this] { reject(); });
    resize(520, 560);
}

void Tfrm_yhyqx::toggleRow(int row) {
    // Space passes on the grid's current row unchecked, which is -1 when there is none.
    if (row < 0 || row >= grid()->rowCount()) return;
    const QString qxmc = grid()->value(row, QStringLiteral("qxmc")).toString();
    // The stored value is the reverse of what the grid shows: 1 is stored as not granted, 0 or an
    // empty value as granted.
    const bool granted = grid()->value(row, QStringLiteral("qxzt")).toInt() != 0;
    // The tick is not changed in the grid itself: refresh reads it back after the store. On
    // failure the return skips that, and the grid keeps the old tick.
    if (!runFlow([&] {
        SetRightGranted(currentSession().db, m_ryid, qxmc, !granted);
    }))
        return;
    grid()->setCurrentRow(row);
    refresh();
}

void Tfrm_yhyqx::selectAll() {
    if (!runFlow([&] {
        GrantAllRights(currentSession().db, m_ryid);
    }))
        return;
    refresh();
}

void Tfrm_yhyqx::resetRights() {
    if (!runFlow([&] {
        ResetRights(currentSession().db, m_ryid);
    }))
        return;
    // Closes instead of refreshing. The next opening adds the rights again through
    // AddMissingRights, not granted.
    accept();
}

bool Tfrm_yhyqx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Space without modifiers toggles. Returning true ends the event here, so the grid
        // does not also apply its own meaning of the key.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            toggleRow(grid()->currentRow());
            return true;
        }
    }
    return GridScreen::eventFilter(watched, event);
}

} // namespace qmx
