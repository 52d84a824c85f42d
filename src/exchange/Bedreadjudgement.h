#pragma once
// Relative density and consistency ("相対密度稠度"), the code-judgement
// tables with their sections (hardness, core shape, fractures, weathering,
// alteration), the crushing degree and the rock grade. Codes and texts are
// stored as delivered. Version 400 renamed four of the judgements; the name is
// chosen by the version (above 300: the new name).

#include "exchange/Bedsectionreaders.h"

#include <vector>

namespace quarn {

class TBoringLogTable;
class TJudgementTable;

// Rows of a code-judgement table named `name`: "_コード" and "_記号" are
// required; "_区分" and "_説明" optional, reported as required up to 201.
bool ReadJudgementTableSection(TBedReadContext& context, TXmlElementReader& parent, const QString& name,
                               std::vector<TBoringLogTable>& table);
// Item-judgement tables named `name`: item names ("_項目名") and judgement
// rows ("_判定", each with a required "_コード" and "_記号" and any number of
// "_説明"). A row without code or symbol is dropped alone; the table stays.
bool ReadItemJudgementTableSection(TBedReadContext& context, TXmlElementReader& parent, const QString& name,
                                   std::vector<TJudgementTable>& table);
// One-depth judgements: "_下端深度" required; the code (name + "_" + name) is
// optional, 0 when absent (reported as required up to 210), no value when it
// is no number.
bool ReadJudgementSection(TBedReadContext& context, TXmlElementReader& parent, const QString& name,
                          std::vector<TDepthIntObject>& table);
// Range judgements: "_上端深度" and "_下端深度" required; the code optional,
// 0 when absent, never reported.
bool ReadRangeJudgementSection(TBedReadContext& context, TXmlElementReader& parent, const QString& name,
                               std::vector<TRangeDepthIntObject>& table);

} // namespace quarn
