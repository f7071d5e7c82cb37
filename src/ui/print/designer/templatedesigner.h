// Print template designer (打印设计): bands and items placed, moved, resized and aligned on a
// page with the mouse or the keyboard, a property panel for the selection, the data sets'
// columns and the variables to drop as fields, and a live preview drawn by the report renderer
// from the template being edited. Saves the user's copy; "恢复默认" brings the default back.
#pragma once
#include "print/printdata.h"
#include "print/printtemplate.h"
#include "print/templatestore.h"
#include <QDialog>
#include <QList>
#include <QPointF>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace qmx {

class ItemGraphic;
class PreviewPane;

// An item of the template: its band and its place in the band's list.
struct ItemRef {
    int band = -1;
    int item = -1;
    bool valid() const { return band >= 0 && item >= 0; }
    bool operator==(const ItemRef&) const = default;
};

class TemplateDesigner : public QDialog {
    Q_OBJECT
public:
    // Opens the template by name from the store (the user's copy, else the default). A template
    // that exists in neither starts new and empty under the requested name. Without data sets
    // in `data` the preview uses sample data shaped after the template.
    TemplateDesigner(const TemplateStore& store, const QString& templateName, const PrintData& data,
                     QWidget* parent = nullptr);
    ~TemplateDesigner() override;

    const PrintTemplate& model() const { return m_t; }
    // No file held the template when the designer opened it.
    bool isNewTemplate() const { return m_new; }
    bool isModified() const { return m_modified; }
    const PrintData& previewData() const { return m_data; }
    PreviewPane* preview() const { return m_preview; }
    QTreeWidget* dataList() const { return m_list; }
    QGraphicsScene* scene() const { return m_scene; }
    QGraphicsView* view() const { return m_view; }
    QAction* saveAction() const { return m_save; }

    // --- selection ---
    int currentBand() const { return m_band; }
    void selectBand(int band);
    void selectItem(const ItemRef& ref, bool add = false);
    QList<ItemRef> selectedItems() const;
    ItemGraphic* graphicOf(const ItemRef& ref) const;

    // --- edits; each changes the model, redraws the page and the preview ---
    // A new item; its band grows when the item reaches below it.
    ItemRef addItem(int band, PrintItem item);
    // A data list entry (kFieldMime text) dropped on a band at a point in millimetres from the
    // band's top left: a field of a data set or a variable. Invalid ref for an unknown entry.
    ItemRef dropEntry(const QString& entry, int band, QPointF mm);
    // The data list's current entry into the current band, after the band's last item.
    ItemRef addCurrentEntry();
    // A band of a kind the template lacks, in its place; returns its index (-1 when present).
    int addBand(PrintBand::Kind kind);
    void removeBand(int band);
    // Moves the selected items by millimetres, staying inside their bands.
    void moveSelected(double dxMm, double dyMm);
    void deleteSelected();
    // Lines the selected items up with the current one: Qt::AlignLeft, AlignRight, AlignTop,
    // AlignBottom; AlignHCenter gives them its width, AlignVCenter its height.
    void alignSelected(Qt::Alignment edge);
    void setItem(const ItemRef& ref, const PrintItem& item);
    void setBand(int band, double heightMm, const QString& dataSet);
    // The band's new height once the mouse event that dragged its edge has finished.
    void resizeBandLater(int band, double heightMm);
    void setPage(const QString& size, bool landscape, double left, double top, double right, double bottom,
                 double fontSize);
    // After the mouse moved or resized items on the page: their places into the model.
    void takeGeometryFromPage();

    // --- files ---
    // Writes the user's copy; "保存成功" on success, the error otherwise.
    bool save();
    // Saves under another name, which the designer then edits.
    bool saveAs(const QString& name);
    // "恢复默认": after a confirmation drops the user's copy and shows the default again.
    bool restoreDefault();

    // The band under a scene y (clamped to the first and last band); -1 without bands.
    int bandAt(double sceneY) const;
    double bandContentTop(int band) const;
    double pageWidthMm() const;

    // Closing with unsaved changes asks "模板已修改，保存吗" first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void fillDataList();
    void rebuildPage();
    void refreshPreview();
    void showProperties();
    void takeProperties();
    void changed(bool pageToo = true);
    void onSelectionChanged();
    ItemRef currentItem() const;
    PrintItem& itemAt(const ItemRef& r) { return m_t.bands[r.band].items[r.item]; }
    void clampToBand(int band, PrintItem& it) const;

    TemplateStore m_store;
    PrintTemplate m_t;
    PrintData m_data;
    bool m_new = false;
    bool m_modified = false;
    bool m_showing = false; // properties being filled, not edited
    bool m_rebuilding = false;
    int m_band = -1;
    ItemRef m_current;

    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    PreviewPane* m_preview = nullptr;
    QTreeWidget* m_list = nullptr;
    QAction* m_save = nullptr;

    // property panel
    QGroupBox* m_itemBox = nullptr;
    QLabel* m_kind = nullptr;
    QLineEdit* m_text = nullptr;
    QLineEdit* m_dataSet = nullptr;
    QLineEdit* m_column = nullptr;
    QLineEdit* m_variable = nullptr;
    QLineEdit* m_format = nullptr;
    QLineEdit* m_file = nullptr;
    QComboBox* m_aggregate = nullptr;
    QComboBox* m_align = nullptr;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QDoubleSpinBox* m_w = nullptr;
    QDoubleSpinBox* m_h = nullptr;
    QDoubleSpinBox* m_fontSize = nullptr;
    QDoubleSpinBox* m_pen = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_wrap = nullptr;
    QGroupBox* m_bandBox = nullptr;
    QLabel* m_bandKind = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QLineEdit* m_bandSet = nullptr;
    QComboBox* m_pageSize = nullptr;
    QCheckBox* m_landscape = nullptr;
    QDoubleSpinBox* m_margins[4] = {};
    QDoubleSpinBox* m_baseFont = nullptr;
};

// Data for the preview when a designer opens without a document: a sample stock document, with
// every data set, column and variable the template names filled with sample values.
PrintData DesignSampleData(const PrintTemplate& t);

// Display name of a band kind ("标题", "明细", ...).
QString bandCaption(PrintBand::Kind kind);

} // namespace qmx
