// Print template designer: the page of bands and items, the data list, the property panel, the
// live preview and the template files.
#include "print/designer/templatedesigner.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "print/designer/designscene.h"
#include "print/designer/previewpane.h"
#include "print/printform.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace qmx {

namespace {

// Item data of the data list's entries.
constexpr int kEntryRole = Qt::UserRole + 1;

// The order in which bands stack down the page. addBand ranks a kind by its place here and the
// "添加区域" menu lists the kinds in the same order, so moving an entry changes where new bands are
// inserted.
const std::array<PrintBand::Kind, 7> kBandOrder{
    PrintBand::Kind::Title,  PrintBand::Kind::PageHeader, PrintBand::Kind::DocumentHeader,
    PrintBand::Kind::ColumnHeader, PrintBand::Kind::Detail, PrintBand::Kind::Summary,
    PrintBand::Kind::PageFooter};

// Rounds to tenths of a millimetre: 12.34 gives 12.3 and 12.36 gives 12.4. clampToBand uses it to
// keep positions on a 0.1 mm grid.
double round01(double v) { return std::round(v * 10) / 10; }

// Tells dropEntry whether a field gets right alignment. Decimal is compared outside the switch
// because a registered type's id is not a compile-time constant and can't be a case label. An
// invalid variant, such as an unknown field may give, counts as no number.
bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Decimal>();
    }
}

// The data list: drags its entries as kFieldMime.
class DataList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    QStringList mimeTypes() const override { return {kFieldMime}; }
    // Headings carry no entry text, so they return null and Qt starts no drag for them. The first
    // item alone is packed, as UTF-8 text in the form that dropEntry splits again. The caller
    // takes ownership of the returned object.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
        if (items.isEmpty() || items[0]->data(0, kEntryRole).toString().isEmpty()) return nullptr;
        auto* m = new QMimeData;
        m->setData(kFieldMime, items[0]->data(0, kEntryRole).toString().toUtf8());
        return m;
    }
};

QDoubleSpinBox* mmBox(double max = 1000) {
    auto* b = new QDoubleSpinBox;
    b->setDecimals(1);
    b->setRange(0, max);
    b->setSingleStep(1);
    b->setSuffix(QStringLiteral(" mm"));
    // Without this valueChanged would fire on each typed digit, and typing 120 would lay the item
    // out at 1, then 12, then 120, redrawing page and preview every time.
    b->setKeyboardTracking(false);
    return b;
}

// A starting template with six bands; the page header is left out and can be added by hand. The
// heading's text is the template's own name.
PrintTemplate emptyTemplate(const QString& name) {
    PrintTemplate t;
    t.name = name;
    for (auto kind : {PrintBand::Kind::Title, PrintBand::Kind::DocumentHeader, PrintBand::Kind::ColumnHeader,
                      PrintBand::Kind::Detail, PrintBand::Kind::Summary, PrintBand::Kind::PageFooter}) {
        PrintBand b;
        b.kind = kind;
        b.height = kind == PrintBand::Kind::Detail || kind == PrintBand::Kind::ColumnHeader ? 7 : 12;
        if (kind == PrintBand::Kind::Detail) b.dataSet = QStringLiteral("lines");
        t.bands.append(b);
    }
    PrintItem title;
    title.kind = PrintItem::Kind::Text;
    title.text = name;
    title.x = 0, title.y = 1, title.width = 190, title.height = 10;
    title.align = Qt::AlignHCenter | Qt::AlignVCenter;
    title.fontSize = 14;
    title.bold = true;
    // Relies on Title being the first kind in the loop above. The item ends at 1 + 10 = 11 mm and
    // so fits the band's 12 mm.
    t.bands[0].items.append(title);
    return t;
}

} // namespace

QString bandCaption(PrintBand::Kind kind) {
    switch (kind) {
    case PrintBand::Kind::Title: return QStringLiteral("标题");
    case PrintBand::Kind::PageHeader: return QStringLiteral("页眉");
    case PrintBand::Kind::DocumentHeader: return QStringLiteral("单据头");
    case PrintBand::Kind::ColumnHeader: return QStringLiteral("栏目标题");
    case PrintBand::Kind::Detail: return QStringLiteral("明细");
    case PrintBand::Kind::Summary: return QStringLiteral("合计");
    case PrintBand::Kind::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

// Starts from the sample stock document and adds what the template's items refer to but the sample
// lacks, so that the preview shows the name of a column or variable where it will print. Items
// with an empty set or column name add nothing.
PrintData DesignSampleData(const PrintTemplate& t) {
    PrintData data = SampleStockDocument(5);
    const PrintBand* detail = t.band(PrintBand::Kind::Detail);
    QHash<QString, PrintDataSet> added;
    auto need = [&](const QString& set, const QString& column) {
        if (set.isEmpty() || column.isEmpty()) return;
        const PrintDataSet* known = data.dataSet(set);
        if (known && known->columnIndex(column) >= 0) return;
        // Continues from the set as extended by earlier items, else from the sample's set, else
        // from an empty one. Taking the sample's set each time would lose the columns added
        // before.
        PrintDataSet s = added.contains(set) ? added.value(set) : (known ? *known : PrintDataSet());
        if (s.rows.isEmpty()) {
            // A set without rows gets five when the detail band runs over it, so that repetition
            // shows, and otherwise one. The rows are padded with null values for the columns
            // already there, which keeps row length equal to the column count.
            const int rows = detail && detail->dataSet == set ? 5 : 1;
            for (int i = 0; i < rows; ++i) s.rows.append(QVariantList(s.columns.size()));
        }
        s.columns << column;
        // Numbered when there are several rows: column "abc" gives abc1 to abc5 over five rows,
        // but plain abc in a single row.
        for (qsizetype r = 0; r < s.rows.size(); ++r) s.rows[r] << (column + (s.rows.size() > 1 ? QString::number(r + 1) : QString()));
        added.insert(set, s);
    };
    for (const PrintBand& b : t.bands)
        for (const PrintItem& it : b.items) {
            if (it.kind == PrintItem::Kind::Field) need(it.dataSet, it.column);
            if (it.kind == PrintItem::Kind::AmountInWords && it.variable.isEmpty()) need(it.dataSet, it.column);
            // An amount in words needs something that reads as a number, hence 123.45; a plain
            // variable shows its own name. Variables already in the data keep their value.
            if ((it.kind == PrintItem::Kind::Variable || it.kind == PrintItem::Kind::AmountInWords) &&
                !it.variable.isEmpty() && !data.hasVariable(it.variable))
                data.setVariable(it.variable, it.kind == PrintItem::Kind::AmountInWords ? QVariant(QStringLiteral("123.45"))
                                                                                        : QVariant(it.variable));
        }
    // Written back after the loop, so the lookups above keep seeing the sample's sets unchanged.
    for (auto it = added.cbegin(); it != added.cend(); ++it) data.setDataSet(it.key(), it.value());
    return data;
}

// Loads the template, then builds the widgets, the data list, the page and the preview in that
// order, since the later steps fill widgets that buildUi creates. From then on edits go into m_t
// first, and the page, the preview and the property panel are brought up to date from it. Errors
// from the store leave the constructor and are reported by DesignTemplate.
TemplateDesigner::TemplateDesigner(const TemplateStore& store, const QString& templateName, const PrintData& data,
                                   QWidget* parent)
    : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("frm_design"));
    const QString name = TemplateStore::baseName(templateName);
    if (m_store.hasUserCopy(name) || m_store.hasDefault(name)) {
        m_t = m_store.load(name);
    } else {
        // Never another template: a missing one starts new under the name asked for.
        m_t = emptyTemplate(name);
        m_new = true;
    }
    // Decided by the data sets alone: data holding variables but no set is replaced by sample data
    // too. The choice is made once, against the template as it was opened.
    m_data = data.dataSetNames().isEmpty() ? DesignSampleData(m_t) : data;
    buildUi();
    fillDataList();
    rebuildPage();
    refreshPreview();
    showProperties();
}

// The scene is a child of the dialog and would otherwise be destroyed by the base class, after
// this class's members are gone. Clearing it here lets the graphics go while the designer is still
// whole; m_rebuilding makes onSelectionChanged and takeGeometryFromPage return at once.
TemplateDesigner::~TemplateDesigner() {
    // Graphics call back into the designer while the scene is torn down.
    m_rebuilding = true;
    if (m_scene) m_scene->clear();
}

void TemplateDesigner::buildUi() {
    setWindowTitle(QStringLiteral("打印设计 - ") + m_t.name);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // The size it opens at is the one the user left (maximised at first): see DesignTemplate.
    resize(1280, 800);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* bar = new QToolBar;
    m_save = bar->addAction(QStringLiteral("保存"), this, [this] { save(); });
    m_save->setShortcut(QKeySequence::Save);
    m_save->setShortcutContext(Qt::WindowShortcut);
    // Also added to the dialog itself, so that the shortcut belongs to the whole window and not
    // just to the tool bar.
    addAction(m_save);
    bar->addAction(QStringLiteral("另存为"), this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("另存为"), QStringLiteral("模板名称："),
                                                   QLineEdit::Normal, m_t.name, &ok);
        if (ok && !name.trimmed().isEmpty()) saveAs(name);
    });
    bar->addAction(QStringLiteral("恢复默认"), this, [this] { restoreDefault(); });
    bar->addSeparator();
    const std::pair<PrintItem::Kind, const char*> kinds[] = {
        {PrintItem::Kind::Text, "文字"},           {PrintItem::Kind::Field, "字段"},
        {PrintItem::Kind::Variable, "变量"},       {PrintItem::Kind::AmountInWords, "大写金额"},
        {PrintItem::Kind::PageNumber, "页码"},     {PrintItem::Kind::Line, "线"},
        {PrintItem::Kind::Box, "框"},              {PrintItem::Kind::Image, "图片"}};
    for (const auto& [kind, caption] : kinds) {
        // A plain copy, because a structured binding can't be captured by a lambda before C++20.
        const PrintItem::Kind k = kind;
        bar->addAction(QString::fromUtf8(caption), this, [this, k] {
            PrintItem it;
            it.kind = k;
            // A line starts 40 mm long with height 0, which makes it horizontal; the other kinds
            // start as 30 x 6 mm boxes.
            it.width = k == PrintItem::Kind::Line ? 40 : 30;
            it.height = k == PrintItem::Kind::Line ? 0 : 6;
            if (k == PrintItem::Kind::Text) it.text = QStringLiteral("文字");
            if (k == PrintItem::Kind::Field) it.dataSet = QStringLiteral("header"), it.column = QStringLiteral("djbh");
            if (k == PrintItem::Kind::Variable) it.variable = QStringLiteral("公司名称");
            if (k == PrintItem::Kind::AmountInWords)
                it.dataSet = QStringLiteral("lines"), it.column = QStringLiteral("sub_wpje"), it.aggregate = PrintItem::Aggregate::Sum;
            if (k == PrintItem::Kind::Image) it.file = QStringLiteral("templates/logo.png");
            // With no band chosen the item goes into the first one. addItem refuses the index when
            // the template has no bands.
            addItem(m_band < 0 ? 0 : m_band, it);
        });
    }
    bar->addSeparator();
    auto* bandMenu = new QMenu(this);
    for (PrintBand::Kind kind : kBandOrder)
        bandMenu->addAction(bandCaption(kind), this, [this, kind] { addBand(kind); });
    auto* bandButton = new QToolButton;
    bandButton->setText(QStringLiteral("添加区域"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addAction(QStringLiteral("删除区域"), this, [this] {
        if (m_band >= 0 && prompter().confirm(QStringLiteral("删除区域“%1”及其中的项目吗").arg(bandCaption(m_t.bands[m_band].kind)),
                                              QStringLiteral("提示")))
            removeBand(m_band);
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("左对齐"), this, [this] { alignSelected(Qt::AlignLeft); });
    bar->addAction(QStringLiteral("右对齐"), this, [this] { alignSelected(Qt::AlignRight); });
    bar->addAction(QStringLiteral("顶端对齐"), this, [this] { alignSelected(Qt::AlignTop); });
    bar->addAction(QStringLiteral("底端对齐"), this, [this] { alignSelected(Qt::AlignBottom); });
    // The two centre flags are borrowed for "same width" and "same height"; alignSelected centres
    // nothing.
    bar->addAction(QStringLiteral("同宽"), this, [this] { alignSelected(Qt::AlignHCenter); });
    bar->addAction(QStringLiteral("同高"), this, [this] { alignSelected(Qt::AlignVCenter); });
    bar->addAction(QStringLiteral("删除"), this, [this] { deleteSelected(); });
    layout->addWidget(bar);

    auto* split = new QSplitter(Qt::Horizontal);
    layout->addWidget(split, 1);

    // Left: data sets' columns and variables.
    m_list = new DataList;
    m_list->setObjectName(QStringLiteral("dataList"));
    m_list->setHeaderLabel(QStringLiteral("数据与变量（拖到区域中，或双击加入当前区域）"));
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { addCurrentEntry(); });
    split->addWidget(m_list);

    // Middle: the page.
    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene);
    m_view->setObjectName(QStringLiteral("page"));
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    m_view->setAcceptDrops(true);
    // Arrows and Delete reach the designer before the view scrolls.
    m_view->installEventFilter(this);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &TemplateDesigner::onSelectionChanged);
    split->addWidget(m_view);

    // Right: properties over the preview.
    auto* right = new QSplitter(Qt::Vertical);
    auto* props = new QWidget;
    auto* pl = new QVBoxLayout(props);
    pl->setContentsMargins(0, 0, 0, 0);

    m_itemBox = new QGroupBox(QStringLiteral("项目"));
    auto* f = new QFormLayout(m_itemBox);
    m_kind = new QLabel;
    f->addRow(QStringLiteral("类型："), m_kind);
    m_text = new QLineEdit;
    f->addRow(QStringLiteral("文字："), m_text);
    m_dataSet = new QLineEdit;
    f->addRow(QStringLiteral("数据集："), m_dataSet);
    m_column = new QLineEdit;
    f->addRow(QStringLiteral("字段："), m_column);
    m_aggregate = new QComboBox;
    // The index is cast to and from PrintItem::Aggregate, so the entries must stay in the order of
    // that enum.
    m_aggregate->addItems({QStringLiteral("无"), QStringLiteral("合计"), QStringLiteral("行数")});
    f->addRow(QStringLiteral("汇总："), m_aggregate);
    m_variable = new QLineEdit;
    f->addRow(QStringLiteral("变量："), m_variable);
    m_format = new QLineEdit;
    m_format->setPlaceholderText(QStringLiteral("0.00 / #,##0.00 / yyyy-MM-dd"));
    f->addRow(QStringLiteral("格式："), m_format);
    m_file = new QLineEdit;
    f->addRow(QStringLiteral("图片文件："), m_file);
    auto* pos = new QHBoxLayout;
    m_x = mmBox();
    m_y = mmBox();
    pos->addWidget(m_x);
    pos->addWidget(m_y);
    f->addRow(QStringLiteral("左、上："), pos);
    auto* size = new QHBoxLayout;
    m_w = mmBox();
    m_h = mmBox();
    size->addWidget(m_w);
    size->addWidget(m_h);
    f->addRow(QStringLiteral("宽、高："), size);
    m_align = new QComboBox;
    // showProperties and takeProperties translate these positions by hand: 0 left, 1 centre, 2
    // right. A change in the order has to be made in both.
    m_align->addItems({QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")});
    f->addRow(QStringLiteral("对齐："), m_align);
    m_fontSize = new QDoubleSpinBox;
    m_fontSize->setRange(0, 72);
    m_fontSize->setDecimals(1);
    // Qt shows this text in place of the minimum value, so a font size of 0 reads "默认".
    m_fontSize->setSpecialValueText(QStringLiteral("默认"));
    m_fontSize->setKeyboardTracking(false);
    f->addRow(QStringLiteral("字号："), m_fontSize);
    m_bold = new QCheckBox(QStringLiteral("粗体"));
    m_wrap = new QCheckBox(QStringLiteral("自动换行"));
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_bold);
    flags->addWidget(m_wrap);
    f->addRow(QString(), flags);
    m_pen = mmBox(5);
    m_pen->setDecimals(2);
    m_pen->setSingleStep(0.1);
    f->addRow(QStringLiteral("线宽："), m_pen);
    pl->addWidget(m_itemBox);

    m_bandBox = new QGroupBox(QStringLiteral("区域"));
    auto* bf = new QFormLayout(m_bandBox);
    m_bandKind = new QLabel;
    bf->addRow(QStringLiteral("区域："), m_bandKind);
    m_bandHeight = mmBox(400);
    bf->addRow(QStringLiteral("高度："), m_bandHeight);
    m_bandSet = new QLineEdit;
    bf->addRow(QStringLiteral("数据集："), m_bandSet);
    pl->addWidget(m_bandBox);

    auto* pageBox = new QGroupBox(QStringLiteral("纸张"));
    auto* gf = new QFormLayout(pageBox);
    m_pageSize = new QComboBox;
    m_pageSize->addItems({"A4", "A5", "A3", "B5", "Letter", "Legal", "241x140"});
    gf->addRow(QStringLiteral("纸张："), m_pageSize);
    m_landscape = new QCheckBox(QStringLiteral("横向"));
    gf->addRow(QString(), m_landscape);
    auto* margins = new QHBoxLayout;
    // Bound by reference, so the new boxes are stored in m_margins. Their order is left, top,
    // right, bottom, as setPage expects them and showProperties fills them.
    for (auto*& m : m_margins) {
        m = mmBox(100);
        margins->addWidget(m);
    }
    gf->addRow(QStringLiteral("边距(左上右下)："), margins);
    m_baseFont = new QDoubleSpinBox;
    // The same lower limit of 4 that setPage enforces.
    m_baseFont->setRange(4, 72);
    m_baseFont->setDecimals(1);
    m_baseFont->setKeyboardTracking(false);
    gf->addRow(QStringLiteral("字号："), m_baseFont);
    pl->addWidget(pageBox);
    pl->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidget(props);
    scroll->setWidgetResizable(true);
    right->addWidget(scroll);
    m_preview = new PreviewPane;
    right->addWidget(m_preview);
    split->addWidget(right);
    split->setSizes({180, 760, 340});

    // Names for the property fields, as the template's JSON calls them.
    const std::pair<QWidget*, const char*> names[] = {
        {m_text, "text"}, {m_dataSet, "dataSet"}, {m_column, "column"}, {m_variable, "variable"},
        {m_format, "format"}, {m_file, "file"}, {m_aggregate, "aggregate"}, {m_align, "align"},
        {m_x, "x"}, {m_y, "y"}, {m_w, "width"}, {m_h, "height"}, {m_fontSize, "fontSize"},
        {m_pen, "penWidth"}, {m_bold, "bold"}, {m_wrap, "wrap"}, {m_bandHeight, "bandHeight"},
        {m_bandSet, "bandDataSet"}, {m_pageSize, "pageSize"}, {m_landscape, "landscape"}};
    for (const auto& [w, name] : names) w->setObjectName(QString::fromLatin1(name));
    // editingFinished comes with Enter or when the field loses focus, so a half-typed name is not
    // applied. It can also come without any edit, which takeProperties has to sort out by
    // comparing. These connections are made last, after the initial ranges and entries are set, so
    // building the panel triggers no edits.
    for (QLineEdit* e : {m_text, m_dataSet, m_column, m_variable, m_format, m_file, m_bandSet})
        connect(e, &QLineEdit::editingFinished, this, &TemplateDesigner::takeProperties);
    for (QDoubleSpinBox* b : {m_x, m_y, m_w, m_h, m_fontSize, m_pen, m_bandHeight, m_baseFont})
        connect(b, &QDoubleSpinBox::valueChanged, this, &TemplateDesigner::takeProperties);
    for (QDoubleSpinBox* b : m_margins) connect(b, &QDoubleSpinBox::valueChanged, this, &TemplateDesigner::takeProperties);
    for (QComboBox* c : {m_aggregate, m_align, m_pageSize})
        connect(c, &QComboBox::currentIndexChanged, this, &TemplateDesigner::takeProperties);
    for (QCheckBox* c : {m_bold, m_wrap, m_landscape}) connect(c, &QCheckBox::toggled, this, &TemplateDesigner::takeProperties);
}

// Fills the tree from m_data: one heading per data set with its columns below it, then the
// variables. Only the child entries get kEntryRole; the headings stay without it, which is how
// mimeData and addCurrentEntry recognise that there is nothing to insert.
void TemplateDesigner::fillDataList() {
    m_list->clear();
    QStringList sets = m_data.dataSetNames();
    sets.sort();
    for (const QString& name : sets) {
        auto* top = new QTreeWidgetItem(m_list, {name});
        const PrintDataSet* s = m_data.dataSet(name);
        for (const QString& c : s->columns) {
            auto* e = new QTreeWidgetItem(top, {c});
            // Newlines separate the parts, so dropEntry tells a field (three parts) from a
            // variable (two).
            e->setData(0, kEntryRole, QStringLiteral("field\n%1\n%2").arg(name, c));
        }
    }
    QStringList vars = m_data.variableNames();
    vars.sort();
    auto* top = new QTreeWidgetItem(m_list, {QStringLiteral("变量")});
    for (const QString& v : vars) {
        auto* e = new QTreeWidgetItem(top, {v});
        e->setData(0, kEntryRole, QStringLiteral("variable\n%1").arg(v));
    }
    m_list->expandAll();
}

// The printable width that items are kept inside. A 210 mm page with margins of 10 and 10 gives
// 190. The floor of 10 keeps the clamping ranges valid even when a loaded template has margins
// wider than its paper.
double TemplateDesigner::pageWidthMm() const {
    return std::max(10.0, PrintPageSizeMm(m_t).width() - m_t.marginLeft - m_t.marginRight);
}

// Scene pixel at which a band's content starts, below its label strip. With heights of 12 and 7
// mm, band 0 starts at 5 * 4 = 20 and band 1 at (5 + 12) * 4 + 20 = 88. Stored item positions are
// relative to this line, so changing a band's height leaves the items of later bands alone.
double TemplateDesigner::bandContentTop(int band) const {
    double y = 0;
    for (int i = 0; i < band && i < m_t.bands.size(); ++i) y += (kBandLabelMm + m_t.bands[i].height) * kPxPerMm;
    return y + kBandLabelMm * kPxPerMm;
}

// A label strip counts as part of the band below it. If band 0 is 12 mm high its area ends at 20 +
// 48 = 68, so 67 gives band 0 and 68 gives band 1. Places above the page give the first band and
// places below it the last; -1 means there are no bands.
int TemplateDesigner::bandAt(double sceneY) const {
    if (m_t.bands.isEmpty()) return -1;
    for (int i = 0; i < m_t.bands.size(); ++i)
        if (sceneY < bandContentTop(i) + m_t.bands[i].height * kPxPerMm) return i;
    return int(m_t.bands.size()) - 1;
}

// Throws away all graphics and builds them anew from m_t, then selects the same band and item
// places again. Since the graphics are deleted, it must not run while one of them is still
// handling a mouse event; the callers that may be in that position defer it. m_rebuilding silences
// the selection and geometry callbacks that clearing and filling the scene set off.
void TemplateDesigner::rebuildPage() {
    const QList<ItemRef> selected = selectedItems();
    m_rebuilding = true;
    m_scene->clear();
    const double width = pageWidthMm();
    for (int b = 0; b < m_t.bands.size(); ++b) {
        const PrintBand& band = m_t.bands[b];
        m_scene->addItem(new BandGraphic(this, b, bandContentTop(b) - kBandLabelMm * kPxPerMm, width, band.height));
        for (int i = 0; i < band.items.size(); ++i) {
            const PrintItem& it = band.items[i];
            // At least 2 pixels each way, so that a line with height 0 can still be seen and
            // picked with the mouse. The model keeps its real size.
            const QRectF r(it.x * kPxPerMm, bandContentTop(b) + it.y * kPxPerMm, std::max(it.width * kPxPerMm, 2.0),
                           std::max(it.height * kPxPerMm, 2.0));
            auto* g = new ItemGraphic(this, b, i, it, r);
            m_scene->addItem(g);
            if (selected.contains(ItemRef{b, i})) g->setSelected(true);
        }
    }
    m_scene->setSceneRect(m_scene->itemsBoundingRect().adjusted(-8, -8, 8, 8));
    m_rebuilding = false;
    // The chosen band may have gone, for instance after the template was replaced. With no bands
    // left this gives -1, which stands for no band.
    if (m_band >= m_t.bands.size()) m_band = int(m_t.bands.size()) - 1;
    showProperties();
}

void TemplateDesigner::refreshPreview() { m_preview->render(m_t, m_data); }

// Common end of an edit made in m_t. With pageToo false the caller has already updated the
// affected graphic itself and only the preview is redrawn.
void TemplateDesigner::changed(bool pageToo) {
    m_modified = true;
    if (pageToo) rebuildPage();
    refreshPreview();
}

// The scene also holds the bands, hence the cast. Returns null when no graphic has that band and
// item place.
ItemGraphic* TemplateDesigner::graphicOf(const ItemRef& ref) const {
    for (QGraphicsItem* gi : m_scene->items())
        if (auto* g = dynamic_cast<ItemGraphic*>(gi); g && g->band() == ref.band && g->item() == ref.item) return g;
    return nullptr;
}

// Sorted by band and then by place, because the scene gives no useful order. deleteSelected
// depends on this when it walks the list backwards.
QList<ItemRef> TemplateDesigner::selectedItems() const {
    QList<ItemRef> out;
    for (QGraphicsItem* gi : m_scene->selectedItems())
        if (auto* g = dynamic_cast<ItemGraphic*>(gi)) out.append({g->band(), g->item()});
    std::sort(out.begin(), out.end(), [](const ItemRef& a, const ItemRef& b) {
        return a.band != b.band ? a.band < b.band : a.item < b.item;
    });
    return out;
}

// The item the panel shows and the others are aligned to: the last one picked through selectItem
// if it is still selected, otherwise the first of the selection. An invalid reference means
// nothing is selected.
ItemRef TemplateDesigner::currentItem() const {
    const QList<ItemRef> sel = selectedItems();
    if (sel.contains(m_current)) return m_current;
    return sel.isEmpty() ? ItemRef{} : sel.first();
}

// showProperties is called explicitly because clearing an already empty selection emits no signal.
void TemplateDesigner::selectBand(int band) {
    m_scene->clearSelection();
    m_band = band;
    m_current = {};
    m_scene->update();
    showProperties();
}

// Setting the selection can run onSelectionChanged before m_current is known, which may put
// another item's band into m_band. The assignments after it settle both, and the panel is then
// filled again.
void TemplateDesigner::selectItem(const ItemRef& ref, bool add) {
    if (!add) m_scene->clearSelection();
    if (ItemGraphic* g = graphicOf(ref)) g->setSelected(true);
    m_current = ref;
    m_band = ref.band;
    m_scene->update();
    showProperties();
}

// An emptied selection leaves m_band as it was, so new items still go into the band last worked
// in.
void TemplateDesigner::onSelectionChanged() {
    if (m_rebuilding) return;
    const QList<ItemRef> sel = selectedItems();
    if (!sel.isEmpty()) m_band = (sel.contains(m_current) ? m_current : sel.first()).band;
    showProperties();
}

// Fits an item into a band of the current page width, first its size and then its place, because
// the room left depends on the size. In a width of 190, an item 30 wide at x = 172.34 is rounded
// to 172.3 and then moved to 160. The band index must be valid; edits to an item's geometry pass
// through here.
void TemplateDesigner::clampToBand(int band, PrintItem& it) const {
    const double width = pageWidthMm();
    const double height = m_t.bands[band].height;
    const bool line = it.kind == PrintItem::Kind::Line;
    // Lines may have no width or no height, which is what makes them vertical or horizontal. Other
    // kinds keep at least 0.1 mm.
    it.width = std::clamp(it.width, line ? 0.0 : 0.1, width);
    it.height = std::clamp(it.height, line ? 0.0 : 0.1, std::max(0.1, height));
    it.x = std::clamp(round01(it.x), 0.0, std::max(0.0, width - it.width));
    it.y = std::clamp(round01(it.y), 0.0, std::max(0.0, height - it.height));
}

// Appends the item, redraws and selects it, in that order, since selectItem needs the graphic that
// changed() creates. Returns an invalid reference for a band that doesn't exist.
ItemRef TemplateDesigner::addItem(int band, PrintItem item) {
    if (band < 0 || band >= m_t.bands.size()) return {};
    // A band too short for the new item grows to take it.
    PrintBand& b = m_t.bands[band];
    // An item at y = 10 with height 6 makes a 12 mm band 16 mm high. Growing must come before the
    // clamp, which would otherwise push the item up to y = 6.
    b.height = std::max(b.height, round01(item.y + std::max(item.height, 0.0)));
    clampToBand(band, item);
    m_t.bands[band].items.append(item);
    const ItemRef ref{band, int(m_t.bands[band].items.size()) - 1};
    changed();
    selectItem(ref);
    return ref;
}

// Turns a data list entry into an item of 30 x 6 mm at the given place, in millimetres relative to
// the band's content. Text with another number of parts or another first word is refused with an
// invalid reference.
ItemRef TemplateDesigner::dropEntry(const QString& entry, int band, QPointF mm) {
    const QStringList parts = entry.split(u'\n');
    PrintItem it;
    it.x = mm.x();
    it.y = mm.y();
    it.width = 30;
    it.height = 6;
    if (parts.size() == 3 && parts[0] == u"field") {
        it.kind = PrintItem::Kind::Field;
        it.dataSet = parts[1];
        it.column = parts[2];
        // Judged by the value in the current data, so the same column can come out left-aligned
        // when that value is missing.
        if (isNumber(m_data.field(it.dataSet, it.column))) it.align = Qt::AlignRight | Qt::AlignVCenter;
    } else if (parts.size() == 2 && parts[0] == u"variable") {
        it.kind = PrintItem::Kind::Variable;
        it.variable = parts[1];
    } else {
        return {};
    }
    return addItem(band, it);
}

// The double click's way of inserting: picks a band and a free place in it, then goes on through
// dropEntry as a drag does. Headings and a template without bands give an invalid reference.
ItemRef TemplateDesigner::addCurrentEntry() {
    const QTreeWidgetItem* e = m_list->currentItem();
    const QString entry = e ? e->data(0, kEntryRole).toString() : QString();
    if (entry.isEmpty() || m_t.bands.isEmpty()) return {};
    int band = m_band;
    if (band < 0) {
        // Columns of the detail set go into the detail band, everything else into the header.
        const QStringList parts = entry.split(u'\n');
        for (int b = 0; b < m_t.bands.size(); ++b) {
            const PrintBand& pb = m_t.bands[b];
            // Compares the data sets that were found, not their names. A match overrides a header
            // found earlier in the loop, while the header is taken only if nothing was found
            // before it.
            if (pb.kind == PrintBand::Kind::Detail && parts.size() == 3 && m_data.dataSet(parts[1]) == m_data.dataSet(pb.dataSet))
                band = b;
            if (band < 0 && pb.kind == PrintBand::Kind::DocumentHeader) band = b;
        }
        if (band < 0) band = 0;
    }
    // After the band's last item on its row; a full row starts the next one.
    double x = 0, y = 0;
    // Finds the lowest row and its right end. An item further down than the row so far starts a
    // new one with x back at 0; the tolerance of 0.01 lets rounding differences count as the same
    // row.
    for (const PrintItem& it : m_t.bands[band].items) {
        if (it.y > y + 0.01) x = 0, y = it.y;
        if (std::abs(it.y - y) < 0.01) x = std::max(x, it.x + it.width);
    }
    // 30 and 6 are the size dropEntry gives a new item. On a width of 190, a row ending at 165
    // would need 195, so the item goes to x = 0, 6 mm lower; addItem makes the band higher if that
    // is needed.
    if (x + 30 > pageWidthMm()) x = 0, y += 6;
    return dropEntry(entry, band, QPointF(x, y));
}

// A template holds one band of a kind through this way: if the kind is there already, -1 comes
// back and nothing changes. Otherwise the new band becomes the chosen one and its index is
// returned.
int TemplateDesigner::addBand(PrintBand::Kind kind) {
    if (m_t.band(kind)) return -1;
    PrintBand b;
    b.kind = kind;
    b.height = 10;
    if (kind == PrintBand::Kind::Detail) b.dataSet = QStringLiteral("lines");
    // Bands keep the order in which the page stacks them.
    const auto rank = [](PrintBand::Kind k) { return int(std::find(kBandOrder.begin(), kBandOrder.end(), k) - kBandOrder.begin()); };
    // Inserts in front of the first band whose kind ranks the same or later. With Title and Detail
    // present, a Summary goes to index 2 and a PageHeader to index 1.
    int at = 0;
    while (at < m_t.bands.size() && rank(m_t.bands[at].kind) < rank(kind)) ++at;
    m_t.bands.insert(at, b);
    m_band = at;
    m_scene->clearSelection();
    changed();
    return at;
}

void TemplateDesigner::removeBand(int band) {
    if (band < 0 || band >= m_t.bands.size()) return;
    // Cleared while the band still exists, because the selection signal reads m_t. Left in place,
    // the selection would also be carried over by index to the band that moves up.
    m_scene->clearSelection();
    m_t.bands.removeAt(band);
    m_band = -1;
    m_current = {};
    changed();
}

// Moves the selected items by the same distance, but clamps each one by itself: at the edge of a
// band one item stops while the others go on, so their spacing can change.
void TemplateDesigner::moveSelected(double dxMm, double dyMm) {
    const QList<ItemRef> sel = selectedItems();
    if (sel.isEmpty()) return;
    for (const ItemRef& r : sel) {
        PrintItem& it = itemAt(r);
        it.x += dxMm;
        it.y += dyMm;
        clampToBand(r.band, it);
    }
    changed();
}

void TemplateDesigner::deleteSelected() {
    QList<ItemRef> sel = selectedItems();
    if (sel.isEmpty()) return;
    // The list was copied before this. If the selection stayed, rebuildPage would select again by
    // place and pick the items that moved up into the freed places.
    m_scene->clearSelection();
    // Last first, so the earlier places stay right.
    for (auto r = sel.crbegin(); r != sel.crend(); ++r) m_t.bands[r->band].items.removeAt(r->item);
    m_current = {};
    changed();
}

// Lines up the selection with the current item, which stays as it is; it takes at least two
// selected items. Positions are relative to the band, so top alignment across two bands gives the
// same distance from each band's top, not the same height on the page. The clamp at the end may
// keep an item from reaching the edge asked for.
void TemplateDesigner::alignSelected(Qt::Alignment edge) {
    const QList<ItemRef> sel = selectedItems();
    const ItemRef cur = currentItem();
    if (sel.size() < 2 || !cur.valid()) return;
    const PrintItem ref = itemAt(cur);
    for (const ItemRef& r : sel) {
        if (r == cur) continue;
        PrintItem& it = itemAt(r);
        if (edge & Qt::AlignLeft) it.x = ref.x;
        // A reference at x = 10 with width 30 ends at 40, so an item 20 wide is moved to x = 20.
        if (edge & Qt::AlignRight) it.x = ref.x + ref.width - it.width;
        if (edge & Qt::AlignTop) it.y = ref.y;
        if (edge & Qt::AlignBottom) it.y = ref.y + ref.height - it.height;
        if (edge & Qt::AlignHCenter) it.width = ref.width;
        if (edge & Qt::AlignVCenter) it.height = ref.height;
        clampToBand(r.band, it);
    }
    changed();
}

// Replaces one item's values after clamping them, so what is stored may differ from what was
// passed; showProperties then puts the real values into the panel. A reference outside the
// template is ignored.
void TemplateDesigner::setItem(const ItemRef& ref, const PrintItem& item) {
    if (!ref.valid() || ref.band >= m_t.bands.size() || ref.item >= m_t.bands[ref.band].items.size()) return;
    PrintItem it = item;
    clampToBand(ref.band, it);
    itemAt(ref) = it;
    // In place: the item may be the one whose mouse event is still running.
    if (ItemGraphic* g = graphicOf(ref)) {
        g->setRect(0, 0, std::max(it.width * kPxPerMm, 2.0), std::max(it.height * kPxPerMm, 2.0));
        g->setPos(it.x * kPxPerMm, bandContentTop(ref.band) + it.y * kPxPerMm);
        g->setModel(it);
    }
    changed(false);
    showProperties();
}

// Sets a band's height, at least 1 mm, and fits its items into it. Shrinking a band from 12 to 5
// mm turns an item at y = 8 with height 6 into one at y = 0 with height 5, and growing the band
// again doesn't undo that. The data set is taken for a detail band only, where blank means
// "lines".
void TemplateDesigner::setBand(int band, double heightMm, const QString& dataSet) {
    if (band < 0 || band >= m_t.bands.size()) return;
    PrintBand& b = m_t.bands[band];
    b.height = std::max(1.0, heightMm);
    if (b.kind == PrintBand::Kind::Detail) b.dataSet = dataSet.trimmed().isEmpty() ? QStringLiteral("lines") : dataSet.trimmed();
    for (PrintItem& it : b.items) clampToBand(band, it);
    changed();
}

// setBand deletes and recreates the graphics, so it waits for the event loop, by when a graphic's
// own mouse handler has returned. The index is checked again because the bands may have changed in
// between, and the timer is dropped if the designer is destroyed first.
void TemplateDesigner::resizeBandLater(int band, double heightMm) {
    QTimer::singleShot(0, this, [this, band, heightMm] {
        if (band >= 0 && band < m_t.bands.size()) setBand(band, heightMm, m_t.bands[band].dataSet);
    });
}

void TemplateDesigner::setPage(const QString& size, bool landscape, double left, double top, double right,
                               double bottom, double fontSize) {
    // Tried on a copy, so that a refused page leaves m_t untouched.
    PrintTemplate t = m_t;
    t.pageSize = size;
    t.landscape = landscape;
    t.marginLeft = left, t.marginTop = top, t.marginRight = right, t.marginBottom = bottom;
    t.fontSize = std::max(4.0, fontSize);
    const QSizeF mm = PrintPageSizeMm(t);
    // At least 10 mm must be left to print on, the same floor pageWidthMm uses. On paper 210 mm
    // wide, side margins of 100 and 100 are refused. The panel is then set back to the values
    // still in force.
    if (mm.isEmpty() || left + right >= mm.width() - 10 || top + bottom >= mm.height() - 10) {
        prompter().message(QStringLiteral("页边距超出纸张"), QStringLiteral("提示"));
        showProperties();
        return;
    }
    m_t = t;
    // A narrower page can leave items beyond its right edge, so they are moved in or narrowed.
    for (int b = 0; b < m_t.bands.size(); ++b)
        for (PrintItem& it : m_t.bands[b].items) clampToBand(b, it);
    changed();
}

// Takes the places of graphics moved on the page over into m_t. Items that stay in their band are
// changed in place; those that end up over another band are collected first and moved after the
// loop, because removing one while looping would shift the places the other graphics refer to.
void TemplateDesigner::takeGeometryFromPage() {
    if (m_rebuilding) return;
    struct Move {
        ItemRef from;
        int to;
        PrintItem item;
    };
    QList<Move> moves;
    bool any = false;
    for (QGraphicsItem* gi : m_scene->items()) {
        auto* g = dynamic_cast<ItemGraphic*>(gi);
        if (!g) continue;
        const ItemRef ref{g->band(), g->item()};
        PrintItem& it = itemAt(ref);
        const QPointF shown(it.x * kPxPerMm, bandContentTop(ref.band) + it.y * kPxPerMm);
        // Skips graphics that still stand where the model puts them, so untouched items are
        // neither rounded nor clamped.
        if ((g->pos() - shown).manhattanLength() < 0.01) continue;
        any = true;
        // The half pixel lets an item dropped just short of a band's end count for the next one:
        // with a border at 68, a top edge at 67.6 gives 68.1 and so the lower band. Dropped on a
        // label strip, its y comes out negative and is clamped to 0.
        const int band = bandAt(g->pos().y() + 0.5);
        PrintItem moved = it;
        moved.x = g->pos().x() / kPxPerMm;
        moved.y = (g->pos().y() - bandContentTop(band)) / kPxPerMm;
        clampToBand(band, moved);
        if (band == ref.band) it = moved;
        else moves.append({ref, band, moved});
    }
    if (!any) return;
    // Items dragged into another band leave their own (last places first) and join the new one.
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
        // Highest place first, and the removals are finished before anything is appended, so each
        // stored place is still right when it is used.
        return a.from.band != b.from.band ? a.from.band > b.from.band : a.from.item > b.from.item;
    });
    for (const Move& m : moves) m_t.bands[m.from.band].items.removeAt(m.from.item);
    for (const Move& m : moves) m_t.bands[m.to].items.append(m.item);
    m_modified = true;
    refreshPreview();
    // The page is rebuilt once the mouse event that moved the items has finished.
    QTimer::singleShot(0, this, [this] { rebuildPage(); });
}

// Fills the panel from m_t for the current item, its band or else m_band, and the paper. Setting a
// widget's value emits the same signals as a user's edit, so m_showing is held meanwhile to stop
// takeProperties from writing half-filled fields back.
void TemplateDesigner::showProperties() {
    if (!m_itemBox) return;
    m_showing = true;
    const ItemRef cur = currentItem();
    m_itemBox->setEnabled(cur.valid());
    if (cur.valid()) {
        const PrintItem& it = itemAt(cur);
        static const QHash<int, QString> kindNames{
            {int(PrintItem::Kind::Text), QStringLiteral("文字")}, {int(PrintItem::Kind::Field), QStringLiteral("字段")},
            {int(PrintItem::Kind::Variable), QStringLiteral("变量")},
            {int(PrintItem::Kind::AmountInWords), QStringLiteral("大写金额")},
            {int(PrintItem::Kind::PageNumber), QStringLiteral("页码")}, {int(PrintItem::Kind::Line), QStringLiteral("线")},
            {int(PrintItem::Kind::Box), QStringLiteral("框")}, {int(PrintItem::Kind::Image), QStringLiteral("图片")}};
        m_kind->setText(kindNames.value(int(it.kind)));
        m_text->setText(it.text);
        m_dataSet->setText(it.dataSet);
        m_column->setText(it.column);
        m_variable->setText(it.variable);
        m_format->setText(it.format);
        m_file->setText(it.file);
        m_aggregate->setCurrentIndex(int(it.aggregate));
        // Anything that is neither centred nor right shows as left.
        m_align->setCurrentIndex(it.align & Qt::AlignHCenter ? 1 : it.align & Qt::AlignRight ? 2 : 0);
        m_x->setValue(it.x);
        m_y->setValue(it.y);
        m_w->setValue(it.width);
        m_h->setValue(it.height);
        m_fontSize->setValue(it.fontSize);
        m_pen->setValue(it.penWidth);
        m_bold->setChecked(it.bold);
        m_wrap->setChecked(it.wrap);
    } else {
        m_kind->clear();
    }
    const int band = cur.valid() ? cur.band : m_band;
    m_bandBox->setEnabled(band >= 0 && band < m_t.bands.size());
    if (band >= 0 && band < m_t.bands.size()) {
        const PrintBand& b = m_t.bands[band];
        m_bandKind->setText(bandCaption(b.kind));
        m_bandHeight->setValue(b.height);
        m_bandSet->setText(b.dataSet);
        m_bandSet->setEnabled(b.kind == PrintBand::Kind::Detail);
    }
    const int size = m_pageSize->findText(m_t.pageSize);
    // A size missing from the box is added first; otherwise setCurrentText would find no match and
    // the box would go on showing another size.
    if (size < 0) m_pageSize->addItem(m_t.pageSize);
    m_pageSize->setCurrentText(m_t.pageSize);
    m_landscape->setChecked(m_t.landscape);
    m_margins[0]->setValue(m_t.marginLeft);
    m_margins[1]->setValue(m_t.marginTop);
    m_margins[2]->setValue(m_t.marginRight);
    m_margins[3]->setValue(m_t.marginBottom);
    m_baseFont->setValue(m_t.fontSize);
    m_showing = false;
}

// The one slot behind the property fields. sender() tells which group was edited: paper fields go
// to setPage, band fields to setBand, and the rest are read together into a copy of the current
// item for setItem. It has to be reached through a signal, because without a sender the edit would
// be taken for an item's.
void TemplateDesigner::takeProperties() {
    if (m_showing) return;
    QObject* from = sender();
    const ItemRef cur = currentItem();
    const bool pageField = from == m_pageSize || from == m_landscape || from == m_baseFont ||
                           std::find(std::begin(m_margins), std::end(m_margins), from) != std::end(m_margins);
    if (pageField) {
        setPage(m_pageSize->currentText(), m_landscape->isChecked(), m_margins[0]->value(), m_margins[1]->value(),
                m_margins[2]->value(), m_margins[3]->value(), m_baseFont->value());
        return;
    }
    if (from == m_bandHeight || from == m_bandSet) {
        const int band = cur.valid() ? cur.band : m_band;
        if (band >= 0 && band < m_t.bands.size()) {
            const PrintBand& b = m_t.bands[band];
            // Leaving the data set field reports an edit even if nothing was typed; this spares
            // the rebuild in that case.
            if (b.height != m_bandHeight->value() || b.dataSet != m_bandSet->text()) setBand(band, m_bandHeight->value(), m_bandSet->text());
        }
        return;
    }
    if (!cur.valid()) return;
    PrintItem it = itemAt(cur);
    it.text = m_text->text();
    it.dataSet = m_dataSet->text().trimmed();
    it.column = m_column->text().trimmed();
    it.variable = m_variable->text().trimmed();
    it.format = m_format->text().trimmed();
    it.file = m_file->text().trimmed();
    it.aggregate = PrintItem::Aggregate(m_aggregate->currentIndex());
    const Qt::Alignment h = m_align->currentIndex() == 1 ? Qt::AlignHCenter : m_align->currentIndex() == 2 ? Qt::AlignRight : Qt::AlignLeft;
    // The panel offers horizontal alignment only, so the item's vertical part is carried over.
    it.align = h | (it.align & Qt::AlignVertical_Mask);
    it.x = m_x->value();
    it.y = m_y->value();
    it.width = m_w->value();
    it.height = m_h->value();
    it.fontSize = m_fontSize->value();
    it.penWidth = m_pen->value();
    it.bold = m_bold->isChecked();
    it.wrap = m_wrap->isChecked();
    // Without this, merely leaving a text field would mark the template as modified and redraw the
    // preview.
    if (it == itemAt(cur)) return;
    setItem(cur, it);
}

// The check runs before the write, so a template that can't be read back doesn't replace the
// stored one. The flags are reset only after success; on failure the template still counts as
// modified and false is returned.
bool TemplateDesigner::save() {
    if (!runFlow([&] {
        // What is written must read back: the same checks as every print.
        PrintTemplate::fromJson(m_t.toJson(), m_t.name);
        m_store.save(m_t);
    }))
        return false;
    m_modified = false;
    m_new = false;
    prompter().message(QStringLiteral("保存成功"), QStringLiteral("提示"));
    return true;
}

// Asks before overwriting when the name differs from the current one and is already used by a user
// copy or a default. Saving under the current name is an ordinary save.
bool TemplateDesigner::saveAs(const QString& name) {
    QString base;
    if (!runFlow([&] {
        base = TemplateStore::baseName(name);
    }))
        return false;
    if (base != m_t.name && (m_store.hasUserCopy(base) || m_store.hasDefault(base)) &&
        !prompter().confirm(QStringLiteral("打印模板“%1”已存在，覆盖吗").arg(base), QStringLiteral("提示")))
        return false;
    const QString old = m_t.name;
    // save() writes under m_t.name, so the name is changed first and put back if saving fails; the
    // designer then still stands for the old template.
    m_t.name = base;
    if (!save()) {
        m_t.name = old;
        return false;
    }
    setWindowTitle(QStringLiteral("打印设计 - ") + m_t.name);
    return true;
}

// Goes back to the default template after asking, dropping unsaved edits as well. Without a
// default it says so and changes nothing.
bool TemplateDesigner::restoreDefault() {
    if (!m_store.hasDefault(m_t.name)) {
        prompter().message(QStringLiteral("打印模板“%1”没有默认格式").arg(m_t.name), QStringLiteral("提示"));
        return false;
    }
    if (!prompter().confirm(QStringLiteral("恢复默认格式吗？本模板的修改将丢失"), QStringLiteral("提示"))) return false;
    if (!runFlow([&] {
        m_store.restoreDefault(m_t.name);
        // Assigned once load has returned, so an error there leaves the edited template on the
        // page.
        m_t = m_store.load(m_t.name);
    }))
        return false;
    m_modified = false;
    // The old references belong to the replaced template, whose bands and items may be fewer, so
    // they are dropped before the page is rebuilt.
    m_current = {};
    m_band = -1;
    m_scene->clearSelection();
    rebuildPage();
    refreshPreview();
    return true;
}

// Escape and the window's close button both end up here. Answering no discards the edits and
// closes; answering yes closes only if the save succeeds, so a failed save loses nothing.
void TemplateDesigner::reject() {
    if (m_modified) {
        if (prompter().confirm(QStringLiteral("模板已修改，保存吗"), QStringLiteral("提示")) && !save()) return;
    }
    QDialog::reject();
}

// Returning true keeps the key from the view, so the arrows don't scroll the page even when
// nothing is selected. Keys typed in the property fields are not affected, as the filter handles
// the view alone.
bool TemplateDesigner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // With Shift the step is 0.1 mm, the grid clampToBand rounds to; a step below half of that
        // would be rounded away.
        const double step = (k->modifiers() & Qt::ShiftModifier) ? 0.1 : 1.0;
        switch (k->key()) {
        case Qt::Key_Left: moveSelected(-step, 0); return true;
        case Qt::Key_Right: moveSelected(step, 0); return true;
        case Qt::Key_Up: moveSelected(0, -step); return true;
        case Qt::Key_Down: moveSelected(0, step); return true;
        case Qt::Key_Delete: deleteSelected(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qmx
