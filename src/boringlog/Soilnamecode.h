#pragma once
// The built-in soil classification: a written soil name such as
// 「シルト混じり細砂」 or 「礫質粘土」 becomes a nine-digit classification
// code of code type 1 without asking the rock-form registry. Digits d1-d4
// name the soil group of the main noun (5311 gravel, 5312 sand, 5321 fine
// soils, 5322 organic, 5323 volcanic cohesive, 5331 highly organic; 5401
// volcanic ash, 5100 stones), d5-d6 the sub-class and grading, d7 the grain
// grade, d8 the qualifier ("質") digit and d9 the admixture ("混") digit.
// Names ending in "岩" are rocks and are left to the registry. Every failure
// is a plain false; outputs are meaningful only on true.

#include <QString>
#include <cstdint>

struct TSoilNamePieces;

namespace quarn {

bool AnalyzeSoilName(const QString& name, int32_t& codeType, int32_t& code);
// Base code of a main noun, grain grade included.
bool GetSoilBaseCode(const QString& mainNoun, int32_t& code);
// Adds the qualifier, admixture and grading digits of the code's soil group,
// removing the pieces it consumes. False for a group without a rule (the
// code may already have been changed then).
bool ApplySoilAdmixtures(int32_t& code, TSoilNamePieces& pieces);

}  // namespace quarn
