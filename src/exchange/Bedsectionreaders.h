#pragma once
// The readers of the log sections, one per section element, in the order the
// log-body read runs them (Bedsections.h). Each follows the common frame of
// TSectionFrame and appends to its table of the context's records; the four
// list readers append to the temporary list they are given instead. The two
// merges clear and rebuild their tables from those lists and sort them.

#include "exchange/Bedsections.h"

#include <vector>

namespace quarn {

// 地質区分 / 土質岩種区分 / 岩石土区分 / 工学的地質区分名現場土質名
bool ReadRockSoilSection(TBedReadContext& context, TXmlElementReader& parent);
// 色調
bool ReadColorSection(TBedReadContext& context, TXmlElementReader& parent);
// 観察記事
bool ReadObservationSection(TBedReadContext& context, TXmlElementReader& parent);
// 観察記事枠線
bool ReadObservationFrameSection(TBedReadContext& context, TXmlElementReader& parent);
// 標準貫入試験
bool ReadSptSection(TBedReadContext& context, TXmlElementReader& parent);
// 標準貫入試験詳細データ
bool ReadSptDetailSection(TBedReadContext& context, TXmlElementReader& parent);
// ルジオン試験
bool ReadLugeonSection(TBedReadContext& context, TXmlElementReader& parent);
// ルジオン試験詳細データ
bool ReadLugeonDetailSection(TBedReadContext& context, TXmlElementReader& parent);
// 相対密度稠度
bool ReadDensityConsistencySection(TBedReadContext& context, TXmlElementReader& parent);
// 硬軟区分判定表
bool ReadHardnessTableSection(TBedReadContext& context, TXmlElementReader& parent);
// 硬軟区分
bool ReadHardnessSection(TBedReadContext& context, TXmlElementReader& parent);
// コア形状区分判定表
bool ReadCoreShapeTableSection(TBedReadContext& context, TXmlElementReader& parent);
// コア形状区分
bool ReadCoreShapeSection(TBedReadContext& context, TXmlElementReader& parent);
// 割れ目区分判定表
bool ReadFractureTableSection(TBedReadContext& context, TXmlElementReader& parent);
// 割れ目区分
bool ReadFractureSection(TBedReadContext& context, TXmlElementReader& parent);
// 風化区分判定表
bool ReadWeatheringTableSection(TBedReadContext& context, TXmlElementReader& parent);
// 風化区分
bool ReadWeatheringSection(TBedReadContext& context, TXmlElementReader& parent);
// 変質区分判定表
bool ReadAlterationTableSection(TBedReadContext& context, TXmlElementReader& parent);
// 変質区分
bool ReadAlterationSection(TBedReadContext& context, TXmlElementReader& parent);
// 破砕度判定表
bool ReadCrushingTableSection(TBedReadContext& context, TXmlElementReader& parent);
// 破砕度
bool ReadCrushingSection(TBedReadContext& context, TXmlElementReader& parent);
// 孔内載荷試験 / 孔内水平載荷試験
bool ReadPoreLoadingSection(TBedReadContext& context, TXmlElementReader& parent);
// 透水試験
bool ReadPermeabilitySection(TBedReadContext& context, TXmlElementReader& parent);
// P波試験
bool ReadPWaveSection(TBedReadContext& context, TXmlElementReader& parent);
// S波試験
bool ReadSWaveSection(TBedReadContext& context, TXmlElementReader& parent);
// その他原位置試験
bool ReadSiteTestSection(TBedReadContext& context, TXmlElementReader& parent);
// 試料採取 / 採取試料
bool ReadSamplingSection(TBedReadContext& context, TXmlElementReader& parent);
// 土質試験結果 (version 110)
bool SkipSoilTestResults(TBedReadContext& context, TXmlElementReader& parent);
// 地盤材料の工学的分類 / 地盤分類
bool ReadGroundClassSection(TBedReadContext& context, TXmlElementReader& parent);
// 地質時代
bool ReadGeologicalAgeSection(TBedReadContext& context, TXmlElementReader& parent);
// 地層岩体区分 / 地層区分
bool ReadStratumSection(TBedReadContext& context, TXmlElementReader& parent);
// 孔内水位
bool ReadWaterLevelSection(TBedReadContext& context, TXmlElementReader& parent);
// 掘削工程 / 削孔工程
bool ReadDrillingProgressSection(TBedReadContext& context, TXmlElementReader& parent);
// 孔径孔壁保護 (version 110)
bool ReadPoreSizeSection110(TBedReadContext& context, TXmlElementReader& parent);
// 孔径孔壁保護
bool ReadPoreSizeSection(TBedReadContext& context, TXmlElementReader& parent);
// コア掘進情報 (expanded form)
bool ReadDrillingCoreInfoSection(TBedReadContext& context, TXmlElementReader& parent);
// 掘進速度 / 削孔速度, into the drilling-speed list
bool ReadDrillingSpeedSection(TBedReadContext& context, TXmlElementReader& parent, std::vector<TDepthIntObject>& list);
// コアチューブビット
bool ReadTubeBitSection(TBedReadContext& context, TXmlElementReader& parent);
// 給圧条件
bool ReadPressingConditionSection(TBedReadContext& context, TXmlElementReader& parent);
// 回転数
bool ReadRotationSection(TBedReadContext& context, TXmlElementReader& parent);
// 送水条件
bool ReadWaterSupplySection(TBedReadContext& context, TXmlElementReader& parent);
// 断層破砕帯区分 / 断層区分
bool ReadFaultFractureSection(TBedReadContext& context, TXmlElementReader& parent);
// コア長情報 (expanded form)
bool ReadCoreLengthInfoSection(TBedReadContext& context, TXmlElementReader& parent);
// コア採取率, into the core-recovery list
bool ReadCoreRecoverySection(TBedReadContext& context, TXmlElementReader& parent, std::vector<TDepthIntObject>& list);
// 最大コア長, into the maximum-core-length list
bool ReadMaxCoreLengthSection(TBedReadContext& context, TXmlElementReader& parent, std::vector<TDepthIntObject>& list);
// RQD, into the RQD list
bool ReadRqdSection(TBedReadContext& context, TXmlElementReader& parent, std::vector<TDepthIntObject>& list);
// コア質量
bool ReadCoreMassSection(TBedReadContext& context, TXmlElementReader& parent);
// 岩級区分判定表
bool ReadRockGradeTableSection(TBedReadContext& context, TXmlElementReader& parent);
// 岩級区分
bool ReadRockGradeSection(TBedReadContext& context, TXmlElementReader& parent);
// 保孔管
bool ReadCasingPipeSection(TBedReadContext& context, TXmlElementReader& parent);
// 計測機器
bool ReadMeasuringInstrumentSection(TBedReadContext& context, TXmlElementReader& parent);
// 地下水検層試験 / トレーサーによる地下水流動層検層
bool ReadGroundwaterLoggingSection(TBedReadContext& context, TXmlElementReader& parent);
// 地下水検層試験詳細データ / トレーサーによる地下水流動層検層詳細データ
bool ReadGroundwaterLoggingDetails(TBedReadContext& context, TXmlElementReader& parent);
// 地下水検層試験判定結果 / トレーサーによる地下水流動層検層判定結果
bool ReadGroundwaterLoggingJudgementSection(TBedReadContext& context, TXmlElementReader& parent);
// 備考
bool ReadRemarkSection(TBedReadContext& context, TXmlElementReader& parent);

// Rebuilds the "コア長情報" table from the maximum-core-length and RQD lists.
bool MergeCoreLengthLists(TBedReadContext& context, std::vector<TDepthIntObject>& maxCoreLengths,
                          std::vector<TDepthIntObject>& rqds);
// Rebuilds the "コア掘進情報" table from the drilling-speed and core-recovery
// lists.
bool MergeDrillingCoreInfoLists(TBedReadContext& context, std::vector<TDepthIntObject>& drillingSpeeds,
                                std::vector<TDepthIntObject>& coreRecoveries);

} // namespace quarn
