#pragma once
// The program-wide rock-form registry, filled for a test and emptied again
// afterwards (the program itself never fills it).

#include "boringlog/Rockformdata.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class RockFormRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { quarn::TRockFormDatas::GetInstance().Clear(); }
    void TearDown() override
    {
        quarn::TRockFormDatas::GetInstance().Clear();
        forms.clear();
    }

    static void addEntry(const QString& name, int32_t code, int32_t kind = 1, bool enabled = true)
    {
        quarn::TRockFormEntry e;
        e.name = name;
        e.code = code;
        e.kind = kind;
        e.enabled = enabled;
        quarn::TRockFormDatas::GetInstance().AddEntry(e);
    }
    // A name-map record with one form of that code type and code.
    void addNamedForm(const QString& name, int32_t code, int32_t kind = 1)
    {
        auto form = std::make_shared<quarn::TRockFormData>();
        form->name = name;
        form->code = code;
        form->kind = kind;
        forms.push_back(form);
        quarn::TRockFormMatchList list;
        list.Add(form.get(), false);
        quarn::TRockFormDatas::GetInstance().AddName(name, list);
    }

    std::vector<std::shared_ptr<quarn::TRockFormData>> forms;
};
