#pragma once
// The form of a project file: which of the program's changes to what it
// stores its contents already follow. Every save writes the current form as
// the attribute format="N" of the project entry's top element
// (project_site.xml, "project_site"); a file written before the attribute
// existed has none and is of the unmarked form. The registries' readers pass
// over attributes they do not ask for, so older builds open a marked file as
// before.
//
// A change after which projects written before it must be checked or
// computed again when they are opened adds the next form here and makes
// ProjectFormatWritten that form. Its check asks the document
// (TDataManager::IsStoredBefore) and runs only for a file of an older form:
// a project the current build wrote has nothing to restore, and opening it
// reads none of its stored sheets for the check. The next save of an older
// file marks it.

#include <QString>

enum class TProjectFormat : int {
    // Written before the form was marked. Its grain-size rows may hold
    // fractions computed from the curve where the sheet delivered its own,
    // and its permeability sheets estimates by Hazen that took D10 in mm as
    // if in cm.
    unmarked = 0,
    // Grain-size rows keep the delivered fractions and maximum size, and
    // leave blank the shares below a curve's finest sieve; a delivered 0 of
    // a quantity that cannot be 0 (a density, the sensitivity ratio) is no
    // value.
    deliveredFractions = 1,
    // The same form: permeability estimates by Hazen take D10 in mm.
    hazenInMillimetres = 1,
    // Grain-size rows leave blank the diameters (D10 to D60) below a
    // curve's finest sieve that the sheet does not deliver, and the
    // coefficients without them; the permeability estimates from those
    // diameters follow. Earlier forms may hold ones from a line drawn
    // through the origin.
    sievedDiameters = 2,
};

inline constexpr TProjectFormat ProjectFormatWritten = TProjectFormat::sievedDiameters;

// The attribute's name, and its text for a form.
QString ProjectFormatAttribute();
QString ProjectFormatText(TProjectFormat format);
// The form an attribute's text names: unmarked for an empty text or one
// that is not a whole number of at least 1. A number above the current
// form (a newer build's file) stands for the current form: this build
// knows of no check such a file needs.
TProjectFormat ProjectFormatOfText(const QString& text);
