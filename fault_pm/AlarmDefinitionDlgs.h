#pragma once
// Alarm definitions: the 32 definitions of each entity model, listed per
// model (chosen by NE model, class and model) and changed one at a time
// (severity, reporting, the alarms that suppress it), either on an NE
// (table 327) or in the server's template store (table 145). The list shows
// the models' own definitions, which every reply of either table refreshes.

#include <cstdint>
#include <vector>

#include "app/CommandTable.h"
#include "core/EntityAlarmDef.h"
#include "core/wire/layouts/AlarmRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

class CEntityModel;
class CModelCatalog;

// The definition records of every level-3 and level-4 model of an NE model
// (modules and ports), in model-table order, alarm index ascending.
std::vector<AlarmDefinitionRecord> ModuleAndPortDefinitions(const CModelCatalog& models, std::uint32_t neModelType);
// The record of one definition with the values given.
AlarmDefinitionRecord MakeAlarmDefinitionRecord(const CEntityModel& model, std::uint8_t index, std::uint32_t severity,
                                                std::uint32_t reporting, std::uint32_t suppressedBy);

class CAlarmDefinitionListDlg : public CKListDialog {
public:
    // Where the list reads, as the main frame's commands say it
    // (app/CommandTable.h): the NE's definitions or the template store.
    static constexpr int kFromNe = cmd::kFromNe;
    static constexpr int kFromTemplates = cmd::kFromTemplates;

    explicit CAlarmDefinitionListDlg(ui::Window* parent = nullptr);

    void SetTemplateMode(bool on);
    bool IsTemplateMode() const { return templateMode_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnRowOpen(int /*row*/) override { OnModify(); }

private:
    void FillNeModels();
    void FillModelCombo();
    void FillDefinitionList();
    void SetDefinitionRow(int row, const CEntityModel& model, std::uint8_t index);
    std::uint32_t SelectedNeModel() const;
    std::uint32_t SelectedModel() const;
    void OnModify();
    void OnSaveAllAsTemplates();
    void OnDownloadAllToNes();
    void DisableBulkButtons();

    bool templateMode_ = false;
};

class CAlarmDefinitionDlg : public CKDialog {
public:
    explicit CAlarmDefinitionDlg(ui::Window* parent = nullptr);

    void SetTemplateMode(bool on);
    void SetDefinition(std::uint32_t modelType, std::uint8_t index)
    {
        modelType_ = modelType;
        index_ = index;
    }
    // After IDOK: the definition as changed.
    const CEntityAlarmDef& GetDefinition() const { return result_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    bool templateMode_ = false;
    std::uint32_t modelType_ = 1;
    std::uint8_t index_ = 255;
    CEntityAlarmDef result_;
};

} // namespace ovram
