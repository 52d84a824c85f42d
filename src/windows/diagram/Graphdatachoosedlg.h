#pragma once
// "絞り込み": the data filter of one figure (on or off, a data set, layers,
// sites). The figure takes the filter only when it differs from what it
// holds, and then refreshes its data.

#include <QDialog>
#include <cstdint>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace graph_ {
class TDoBasicGraphObject;
}

class TGraphDataChooseDialog : public QDialog {
public:
    explicit TGraphDataChooseDialog(QWidget* owner);
    ~TGraphDataChooseDialog() override;

    void Setup(graph_::TDoBasicGraphObject* figure);
    // True when something changed (the figure then holds the dialog's filter
    // and has refreshed); false leaves it untouched.
    bool Apply(graph_::TDoBasicGraphObject* figure);

    // The radio of item i (0 "(全て)", then one per data set).
    QList<QAbstractButton*> GroupRadioButtons() const;

    QCheckBox* ChooseCheck = nullptr;
    QGroupBox* GroupRadios = nullptr;
    QButtonGroup* GroupButtons = nullptr;
    QGroupBox* LayerGroup = nullptr;
    QCheckBox* ChooseByLayerCheck = nullptr;
    QListWidget* LayerList = nullptr;
    QGroupBox* SiteGroup = nullptr;
    QCheckBox* ChooseBySiteCheck = nullptr;
    QListWidget* SiteList = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void ChooseCheckClick();
    void ChooseByLayerCheckClick();
    void ChooseBySiteCheckClick();
    void AddGroupRadio(const QString& caption);
    // The data sets of the document other than the whole one, in order.
    static std::vector<int32_t> DataSetIds();
    static std::vector<int32_t> LayerIds();
    static std::vector<int32_t> SiteIds();

    QVBoxLayout* radioLayout_ = nullptr;
    int designHeight_ = 254;
};

bool RunGraphDataChooseDialog(QWidget* owner, graph_::TDoBasicGraphObject* figure);
