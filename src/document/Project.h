#pragma once
// A project: one investigation of the document (the survey named in the
// delivered boring logs). It has a name, an enabled switch and the ids of its
// sites; it is written as a "project" element of "project_site.xml": id, tag,
// name, enabled, then the site list under the key "site" (one "ref_id" per
// site id). A project element without "site" does not read.

#include "foundation/Idobject.h"
#include "foundation/Param.h"
#include "foundation/Referenceid.h"

#include <QString>
#include <cstdint>

class TProject : public TBasicIdParamedData {
public:
    TProject();
    // The same id (shared with the source), name and switch; the site list
    // is copied for the copy.
    TProject(const TProject& source);
    TProject& operator=(const TProject&) = delete;
    ~TProject() override;

    bool ReadXml(quarn::TXmlNode* element) override;
    bool WriteXml(quarn::TXmlNode* element) override;

    const QString& GetName() const { return name_.GetValue(); }
    void SetName(const QString& name) { name_ = name; }
    bool GetEnabled() const { return enabled_.GetValue(); }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // An id already listed shows "重複登録動作あり" and adds nothing.
    void AddSiteId(int32_t siteId) { sites_.Add(siteId, false); }
    TReferenceIds& GetSites() { return sites_; }
    const TReferenceIds& GetSites() const { return sites_; }

private:
    quarn::param::TParam<QString> name_;
    quarn::param::TParam<bool> enabled_;
    TReferenceIds sites_;
};
