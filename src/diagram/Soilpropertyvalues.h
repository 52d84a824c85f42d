#pragma once
// The plain records a soil-property map sheet is drawn from: the title
// facts of the site's boring log, one record of laboratory values per
// sample, and one point of an overburden-stress curve. The figure's
// drawing-data build fills them; the renderer reads them. Doubles hold
// quarn::NoValueDouble where there is no value.

#include "values/Numeric.h"

#include <QString>
#include <vector>

struct TSoilPropertyHeaderData {
    QString survey_name;
    QString period_start;
    QString period_end;
    QString boring_name;
    quarn::TMeter mouth_elevation;
    quarn::TMeter local_height;
    quarn::TMeter tp_correction;
    QString datum_text = QStringLiteral("T.P.");
    quarn::TDepth water_level1;
    quarn::TDepth water_level2;
    QString heading_text;
};

struct TSoilPropertySampleData {
    quarn::TDepth st_depth;
    quarn::TDepth ed_depth;
    QString sample_name;
    QString ground_material_class;
    QString classification_symbol;
    double clay = quarn::NoValueDouble;
    double silt = quarn::NoValueDouble;
    double fine_sand = quarn::NoValueDouble;
    double medium_sand = quarn::NoValueDouble;
    double coarse_sand = quarn::NoValueDouble;
    double fine_gravel = quarn::NoValueDouble;
    double medium_gravel = quarn::NoValueDouble;
    double coarse_gravel = quarn::NoValueDouble;
    double fine_fraction = quarn::NoValueDouble;
    double sand = quarn::NoValueDouble;
    double gravel = quarn::NoValueDouble;
    double stone = quarn::NoValueDouble;
    double liquid_limit = quarn::NoValueDouble;
    double plastic_limit = quarn::NoValueDouble;
    double water_content = quarn::NoValueDouble;
    double particle_density = quarn::NoValueDouble;
    double wet_density = quarn::NoValueDouble;
    double dry_density = quarn::NoValueDouble;
    double void_ratio = quarn::NoValueDouble;
    double compression_index = quarn::NoValueDouble;
    double consolidation_yield_stress = quarn::NoValueDouble;
    double total_cohesion = quarn::NoValueDouble;
    double effective_cohesion = quarn::NoValueDouble;
    double total_shear_resistance_angle = quarn::NoValueDouble;
    double effective_shear_resistance_angle = quarn::NoValueDouble;
    // The 20 % grain diameter and the laboratory permeability: nothing in
    // the document feeds them yet.
    double d20 = quarn::NoValueDouble;
    double permeability = quarn::NoValueDouble;
    std::vector<double> unconfined_compression_strengths;

    // The middle of the two depths; empty when either is.
    quarn::TDepth GetMiddleDepth() const { return quarn::TDepth::Middle(st_depth, ed_depth); }
    // The no-value double is not added.
    void AddUnconfinedStrength(double value)
    {
        if (!quarn::IsNoValueDouble(value))
            unconfined_compression_strengths.push_back(value);
    }
};

// One point of an overburden-stress curve, in the unit of its calculation.
struct TOverburdenStressPoint {
    quarn::TDepth depth;
    double stress = 0.0;
};
