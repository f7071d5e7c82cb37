// Goods management screen.
#include "goods/frm_wpfl.h"
#include "app/actions.h"
#include "app/dblink.h"
#include "app/frm_jbxxsq.h"
#include "app/startup.h"
#include "app/sys_jbxxsq.h"
#include "framework/codetreewidget.h"
#include "framework/screenhooks.h"
#include "goods/frm_lxxg.h"
#include "goods/frm_wldrdj.h"
#include "goods/frm_wpdj.h"
#include "goods/frm_wpzc.h"
#include "goods/goodsview.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "stock/goods.h"
#include "stock/jc_wpinfo.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace qmx {

namespace {

// Shows goods as a category tree beside a grid and runs the work on them: adding, editing,
// deleting, moving, retyping, importing and choosing. A click on a node passes through showNode()
// to showCode(), which keeps the code in m_code and gives the grid its query; m_code is also the
// parent of newly added items. After most changes the grid is read again and the cursor put back
// by key. The tree is patched node by node, except after a paste, which rebuilds it. The same
// screen serves as a picker once enableChoose() has been called.
const QString kCaption = QStringLiteral("提示");
const QString kNoRight = QStringLiteral("无此权限");

// "导入Excel": the goods import window under the given category; true when it imported rows.
bool openGoodsImport(const QString& parentCode, QWidget* parent) {
    Tfrm_wldrdj w(parentCode, parent);
    execModal(&w);
    // Judged by the row count and not by the dialog's result, so closing the window after an
    // import still makes the list refresh.
    return w.importedCount() > 0;
}

// Shared by all goods screens and set up on first use, so setImportWindow() may be called at any
// time.
Tfrm_wpfl::ImportWindow& importWindow() {
    static Tfrm_wpfl::ImportWindow window = &openGoodsImport;
    return window;
}

int chooseGoods(QWidget* parent) {
    Tfrm_wpfl w(parent);
    w.enableChoose();
    // The key comes from the grid's current row, so it has to be read while the window still
    // exists; 0 reports that nothing was chosen.
    return execModal(&w) == QDialog::Accepted ? w.chosenId() : 0;
}

} // namespace

QMX_ACTION_WINDOW("act_wpzl", windowOf<Tfrm_wpfl>());
// The authorisation window grants goods chosen in this screen.
static const bool kGrantPicker = (Tfrm_jbxxsq::setPicker(GrantKindGoods(), &chooseGoods), true);

void Tfrm_wpfl::setImportWindow(ImportWindow window) {
    importWindow() = window ? std::move(window) : &openGoodsImport;
}

// Sets up the tools, search bar, tree, columns and menu, then loads the tree and the first list.
// m_code starts as the root code, so that list belongs to the node buildTree() makes current.
Tfrm_wpfl::Tfrm_wpfl(QWidget* parent)
    : GridScreen(QStringLiteral("frm_wpfl"), QStringLiteral("物品管理"), parent), m_code(TJC_WPINFO::rootCode()) {
    m_level = currentSession().level(Level::Goods);

    m_tools[Choose] = addToolAction(QStringLiteral("选择"), [this] { choose(); });
    // Hidden until enableChoose(), so the ordinary screen offers no choosing.
    m_tools[Choose]->setVisible(false);
    m_tools[Add] = addToolAction(QStringLiteral("新增.&A"), [this] { addGoods(); });
    m_tools[Edit] = addToolAction(QStringLiteral("编辑.&E"), [this] { editGoods(); });
    m_tools[Delete] = addToolAction(QStringLiteral("删除"), [this] { deleteGoods(); });
    m_tools[AddUnder] = addToolAction(QStringLiteral("分类新增"), [this] { addUnder(); });
    m_tools[Composition] = addToolAction(QStringLiteral("生产模块"), [this] { openComposition(); });
    m_tools[Composition]->setVisible(false);
    // Bills of materials come with production; until then the button stays off.
    m_tools[Bom] = addToolAction(QStringLiteral("BOM清单"), [] {});
    m_tools[Bom]->setVisible(false);
    m_tools[Bom]->setEnabled(false);
    m_tools[Find] = addToolAction(QStringLiteral("查找"), [this] { m_findText->setFocus(); m_findText->selectAll(); });
    m_tools[Close] = addToolAction(QStringLiteral("返回"), [this] { reject(); });

    // Search bar.
    m_findField = new QComboBox;
    m_findField->setObjectName(QStringLiteral("cbField"));
    m_findField->addItem(QStringLiteral("物品编号"), QStringLiteral("WP_NO"));
    m_findField->addItem(QStringLiteral("物品名称"), QStringLiteral("WP_MC"));
    m_findField->addItem(QStringLiteral("规格"), QStringLiteral("WP_GG"));
    m_findField->addItem(QStringLiteral("型号"), QStringLiteral("WP_XH"));
    m_findText = new QLineEdit;
    m_findText->setObjectName(QStringLiteral("edFind"));
    m_locate = new QRadioButton(QStringLiteral("定位"));
    m_filter = new QRadioButton(QStringLiteral("过滤"));
    // One of the two modes is preset, so find() filters unless the user switches to locating.
    m_filter->setChecked(true);
    m_allScope = new QCheckBox(QStringLiteral("所有范围内"));
    auto* findButton = new QPushButton(QStringLiteral("查找"));
    findButton->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_findField);
    bar->addWidget(m_findText, 1);
    bar->addWidget(m_locate);
    bar->addWidget(m_filter);
    bar->addWidget(m_allScope);
    bar->addWidget(findButton);
    topArea()->addLayout(bar);
    connect(findButton, &QPushButton::clicked, this, &Tfrm_wpfl::find);
    connect(m_findText, &QLineEdit::returnPressed, this, &Tfrm_wpfl::find);
    // The filter lives as long as its text: an emptied box shows every row again, here and in
    // the next category chosen.
    connect(m_findText, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Without a filter in force there is nothing to undo, so emptying the box after a mere
        // locate leaves the grid alone.
        if (!text.isEmpty() || grid()->queryModel()->filterText().isEmpty()) return;
        grid()->clearFilter();
        updateStatus();
    });

    // Tree to the left of the grid.
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("tvGoods"));
    m_tree->setHeaderHidden(true);
    placeBesideGrid(m_tree, Side::Left, 200, 700);
    // Tied to clicks, not to changes of the current item: setCurrentItem() in code moves the
    // highlight without loading a list, and callers that want the list must ask for it themselves.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { showNode(node); });

    setKeyField(QStringLiteral("ID"));
    setColumns({{"WP_SFXJ", "标志", 40},
                {"WP_XH", "型号", 80},
                {"WP_NO", "物品编号", 100},
                {"WP_MC", "物品名称", 160},
                {"WP_GG", "规格", 80},
                {"WP_JLDW", "计量单位", 60},
                {.field = "sub_wpdj", .caption = "材料成本价", .width = 80, .visible = false, .format = "0.00"},
                {"WP_BZ", "产品描述", 160},
                {.field = "WP_TYF", .caption = "停用否", .width = 50, .check = true},
                {"wp_wllb", "物料类别", 80},
                {.field = "WP_LSJG", .caption = "零售价", .width = 80, .format = "0.00"}});

    // Popup menu; "字段设置" (added by the base) goes last.
    QAction* settings = fieldSettingsAction();
    // Taking the action out and adding it again after the others moves it to the end of the menu.
    grid()->removeAction(settings);
    addMenu(Print, QStringLiteral("打印"), [this] {
        if (const auto& print = screenHooks().printGrid) print(grid(), QStringLiteral("物品资料打印"));
    });
    addMenu(Export, QStringLiteral("导出Excel"), [this] { exportGrid(); });
    addMenu(Import, QStringLiteral("导入Excel"), [this] { importExcel(); });
    addMenu(Cut, QStringLiteral("剪切"), [this] { cut(); });
    addMenu(Paste, QStringLiteral("粘贴"), [this] { paste(); });
    addMenu(BatchType, QStringLiteral("批量类型更新"), [this] { batchTypeUpdate(); });
    grid()->addAction(settings);
    m_menu[FieldSettings] = settings;

    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // m_chooser is read at the moment of activation, so enableChoose() works although it is called
    // after this connection is made.
    connect(grid(), &DataGrid::rowActivated, this, [this] { m_chooser ? choose() : editGoods(); });
    connect(grid(), &DataGrid::insertRequested, this, &Tfrm_wpfl::addGoods);
    connect(grid(), &DataGrid::deleteRequested, this, &Tfrm_wpfl::deleteGoods);

    buildTree();
    showCode(m_code);
    resize(980, 600);
    grid()->setFocus();
}

QAction* Tfrm_wpfl::addMenu(Menu m, const QString& text, std::function<void()> run) {
    auto* a = new QAction(text, grid());
    // The wrapper drops the checked flag that triggered() sends, as run takes no argument.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    grid()->addAction(a);
    m_menu[m] = a;
    return a;
}

void Tfrm_wpfl::enableChoose() {
    m_chooser = true;
    m_tools[Choose]->setVisible(true);
}

int Tfrm_wpfl::chosenId() const { return currentKeyOrZero(); }

// 0 stands for no current row; callers that need a real item check the row first.
int Tfrm_wpfl::currentKeyOrZero() const { return grid()->currentRow() >= 0 ? grid()->currentKey().toInt() : 0; }

// Shows the refusal itself, so a caller only has to return on false.
bool Tfrm_wpfl::mayModify() {
    if (m_level >= 2) return true;
    prompter().message(kNoRight, kCaption);
    return false;
}

// --- tree and list ---

void Tfrm_wpfl::buildTree() {
    // Deletes all nodes, so a node pointer taken before this call must not be used after it.
    m_tree->clear();
    QTreeWidgetItem* root = AddTreeNode(m_tree, nullptr, TJC_WPINFO::rootCode(), QStringLiteral("所有物料"));
    // Reads the categories under the root; showNode() loads those under another node when it is
    // visited.
    LoadGoodsCategories(m_tree, root);
    root->setExpanded(true);
    m_tree->setCurrentItem(root);
}

// Changes the list but not the tree's highlight, so it also serves for a code that has no node
// yet.
void Tfrm_wpfl::showCode(const QString& code) {
    m_code = code;
    setQuery(goodsListQuery(currentSession(), code));
    refresh();
}

void Tfrm_wpfl::showNode(QTreeWidgetItem* node) {
    if (!node) return;
    const QString code = NodeKey(node);
    // The root was filled by buildTree(), so only nodes below it are loaded here.
    if (code != TJC_WPINFO::rootCode()) {
        LoadGoodsCategories(m_tree, node);
        node->setExpanded(true);
    }
    showCode(code);
}

// Finds only nodes that have already been read into the tree. On false nothing has changed, and
// the caller must show the code some other way.
bool Tfrm_wpfl::selectCode(const QString& code) {
    QTreeWidgetItem* node = FindTreeNode(m_tree, code);
    if (!node) return false;
    m_tree->setCurrentItem(node);
    showNode(node);
    return true;
}

void Tfrm_wpfl::find() {
    const QString field = m_findField->currentData().toString();
    const QString text = m_findText->text();
    if (m_allScope->isChecked()) {
        // Replaces the category's query but leaves m_code alone: an item added from this wider
        // list still goes under the category chosen last.
        setQuery(allGoodsListQuery(currentSession()));
        // A negative result means the list could not be read, so there is nothing to search.
        if (refresh() < 0) return;
    }
    if (m_locate->isChecked()) {
        // An earlier filter could hide the very row being looked for.
        grid()->clearFilter();
        grid()->locate(field, text);
    } else {
        grid()->setFilter(field, text);
    }
    updateStatus();
}

// --- changes ---

void Tfrm_wpfl::addGoods() {
    if (!mayModify()) return;
    GoodsValues start;
    const int row = grid()->currentRow();
    if (row >= 0) {
        // The current row is the starting point of the new one.
        start.WP_MC = grid()->value(row, "WP_MC").toString();
        start.WP_XH = grid()->value(row, "WP_XH").toString();
        start.WP_GG = grid()->value(row, "WP_GG").toString();
        start.WP_JLDW = grid()->value(row, "WP_JLDW").toString();
    }
    try {
        Tfrm_wpdj w(Tfrm_wpdj::New, 0, m_code, this);
        // Only descriptive fields are copied; number, barcode and prices start empty. Since
        // setValues() counts them as unmodified, closing at once asks nothing.
        w.setValues(start);
        // A new-item window reports Accepted once anything was saved, even if it was closed by
        // "关闭". Several items may have been added by then, and savedId() is the last of them.
        if (execModal(&w) != QDialog::Accepted) return;
        refresh();
        // If the saved key is not among the rows, the last row becomes current.
        if (!grid()->locateKey(w.savedId()) && grid()->rowCount() > 0) grid()->setCurrentRow(grid()->rowCount() - 1);
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

// Makes the current row the parent: its WP_CCBM is the code the new items go under, unlike
// addGoods(), which puts them beside the rows listed for m_code.
void Tfrm_wpfl::addUnder() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    if (!mayModify()) return;
    // Key, code and name are taken now because the refresh below replaces the rows.
    const int key = currentKeyOrZero();
    const QString code = grid()->value(row, "WP_CCBM").toString();
    const QString name = grid()->value(row, "WP_MC").toString();
    try {
        Tfrm_wpdj w(Tfrm_wpdj::New, 0, code, this);
        if (execModal(&w) != QDialog::Accepted) return;
        QTreeWidgetItem* node = m_tree->currentItem() ? m_tree->currentItem() : m_tree->topLevelItem(0);
        // The row has just become a category, so it needs a node, unless it had one already.
        if (node && !FindTreeNode(m_tree, code)) {
            // A node not read before would be read again on its first click.
            if (GoodsCategoriesLoaded(node)) AddTreeNode(m_tree, node, code, name);
        }
        refresh();
        grid()->locateKey(key);
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

// Opens without mayModify(): the goods window disables its own "保存" for users without the right,
// so they can still look at an item.
void Tfrm_wpfl::editGoods() {
    if (grid()->currentRow() < 0) return;
    const int key = currentKeyOrZero();
    try {
        Tfrm_wpdj w(Tfrm_wpdj::Edit, key, QString(), this);
        w.giveDefaultWarehouse(currentSession().params.DefaultWarehouseId);
        if (execModal(&w) != QDialog::Accepted) return;
        refresh();
        grid()->locateKey(key);
        // If a category was renamed, its node takes the name from the freshly read row, which
        // saves reading the tree again.
        if (grid()->currentValue("WP_SFXJ").toString() == TJC_WPINFO::categoryFlag())
            if (QTreeWidgetItem* node = FindTreeNode(m_tree, grid()->currentValue("WP_CCBM").toString()))
                node->setText(0, grid()->currentValue("WP_MC").toString());
    } catch (const Error& e) {
        prompter().error(e.message());
    }
}

void Tfrm_wpfl::deleteGoods() {
    if (!mayModify()) return;
    const int row = grid()->currentRow();
    if (grid()->rowCount() == 0 || row < 0) {
        prompter().message(QStringLiteral("没有要删除的记录"), kCaption);
        return;
    }
    if (!prompter().confirm(QStringLiteral("删除当前记录吗"), kCaption)) return;
    // Needed after the row has gone, to find its node.
    const QString code = grid()->value(row, "WP_CCBM").toString();
    try {
        // The qualified name is required, since the plain one finds this method inside the class.
        // On false no row is taken out by hand; the list is read again instead.
        if (!qmx::deleteGoods(currentSession().db, currentKeyOrZero())) {
            refresh();
            return;
        }
    } catch (const Error& e) {
        prompter().error(e.message());
        return;
    }
    grid()->queryModel()->removeShownRow(row);
    // Deleting an item takes it out of the tree, and deleting null does nothing when the row had
    // no node.
    delete FindTreeNode(m_tree, code); // the row itself may have been an empty category
    QTreeWidgetItem* node = m_tree->currentItem();
    // With its last row gone, the displayed category loses its node and the parent becomes
    // current. The root is exempt because it has no parent and must remain.
    if (grid()->rowCount() == 0 && node && NodeKey(node) != TJC_WPINFO::rootCode()) {
        QTreeWidgetItem* parent = node->parent();
        delete node;
        if (parent) {
            m_tree->setCurrentItem(parent);
            // setCurrentItem() does not go through showCode(), so the code is moved along by hand;
            // otherwise new items would go under the node just removed.
            m_code = NodeKey(parent);
        }
    }
    updateStatus();
}

void Tfrm_wpfl::choose() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    if (grid()->value(row, "WP_SFXJ").toString() == TJC_WPINFO::categoryFlag()) {
        prompter().message(QStringLiteral("含有下级的不能选择"), kCaption);
        return;
    }
    // Closes the window with the row still current, which is where chosenId() reads the key.
    accept();
}

// Only remembers the keys; the database is untouched until paste(). Cutting with nothing selected
// empties the earlier cut.
void Tfrm_wpfl::cut() {
    m_cut.clear();
    for (const QString& k : grid()->selectedValues(grid()->keyField())) m_cut << k.toInt();
}

void Tfrm_wpfl::paste() {
    if (!mayModify()) return;
    const int row = grid()->currentRow();
    // Into the category on display: the current row's parent, or the node shown when it is empty.
    const QString target = row >= 0 ? grid()->value(row, "WP_SJBM").toString() : m_code;
    if (m_cut.isEmpty() || target.isEmpty()) return;
    // The message is kept for later so that the wait window is hidden before any box opens, on
    // success and failure alike.
    QString error;
    prompter().showWait(QStringLiteral("正在处理粘贴，请稍候!!!"));
    try {
        moveGoods(currentSession().db, m_cut, target);
        // Cleared only after the move succeeded, so a failed paste can be tried again on another
        // category.
        m_cut.clear();
    } catch (const Error& e) {
        error = e.message();
    }
    prompter().hideWait();
    if (!error.isEmpty()) {
        prompter().error(error);
        refresh();
        return;
    }
    // Categories may have moved: the tree is read again, on the same node.
    const QString shown = m_code;
    buildTree();
    // The rebuilt tree may not have read a deeper node yet; its list is then shown by code alone,
    // with the highlight left on the root.
    if (!selectCode(shown)) showCode(shown);
    prompter().message(QStringLiteral("粘贴成功"), kCaption);
}

void Tfrm_wpfl::batchTypeUpdate() {
    if (!mayModify()) return;
    QList<int> ids;
    for (const QString& k : grid()->selectedValues(grid()->keyField())) ids << k.toInt();
    // Without a selection the type dialog does not open at all.
    if (ids.isEmpty()) return;
    Tfrm_lxxg dialog(this);
    if (execModal(&dialog) != QDialog::Accepted) return;
    runFlow([&] {
        setGoodsType(currentSession().db, ids, dialog.type());
    });
    refresh();
}

void Tfrm_wpfl::importExcel() {
    const int row = grid()->currentRow();
    if (row < 0 || !importWindow()) return;
    if (!mayModify()) return;
    // The rows go under the current row's parent, thus beside that row and not below it.
    if (importWindow()(grid()->value(row, "WP_SJBM").toString(), this)) refresh();
}

// Refuses categories, then runs the window inside runFlow, which covers errors raised while it is
// being built. The list is read again afterwards in either case and the cursor returns to the same
// key.
void Tfrm_wpfl::openComposition() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    if (grid()->value(row, "WP_SFXJ").toString() == TJC_WPINFO::categoryFlag()) {
        prompter().message(QStringLiteral("有下一级节点了,故不能创建生产模块!!!"), kCaption);
        return;
    }
    const int key = currentKeyOrZero();
    runFlow([&] {
        Tfrm_wpzc w(key, this);
        execModal(&w);
    });
    refresh();
    grid()->locateKey(key);
}

} // namespace qmx
