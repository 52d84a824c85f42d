#pragma once
// Where a layer's representative N value is taken from: another layer of
// the same data set or the same layer of another data set. The dialog
// writes the choice into the candidate record; the window applies it.

#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace calc {
struct TLayerReferenceChoice;
}

class TSelectLayerGroupDialog : public QDialog {
public:
    explicit TSelectLayerGroupDialog(QWidget* owner);

    // True when the record now holds a different choice.
    static bool Run(QWidget* owner, calc::TLayerReferenceChoice& choice);

    // False when no candidate exists.
    bool LoadCandidates(const calc::TLayerReferenceChoice& choice);
    bool StoreChoice(calc::TLayerReferenceChoice& choice) const;

    QRadioButton* RefOtherLayerRadio;
    QComboBox* RefOtherLayerCombo;
    QRadioButton* RefOtherGroupRadio;
    QComboBox* RefOtherGroupCombo;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    std::vector<int32_t> LayerIds;
    std::vector<int32_t> GroupIds;
};
