#pragma once
// The section headings of the exported shape-statistics results text: written by the
// shape-statistics viewer, looked for by the shape model's reader. User texts, so that a
// translation changes both sides alike.

#include "framework/translation/resource_string.h"

extern const ResourceString SSpaceHeading;
extern const ResourceString SSamplesHeading;
extern const ResourceString SSumProcDistHeading;
extern const ResourceString SSumSqProcDistHeading;
extern const ResourceString SLnCSHeading;
extern const ResourceString SConsensus2DHeading;
extern const ResourceString SConsensus3DHeading;
extern const ResourceString SVarianceHeading;
extern const ResourceString SLoadingsHeading;
extern const ResourceString SScoresHeading;
extern const ResourceString SSizesHeading;
extern const ResourceString SGroupsHeading;
extern const ResourceString SXRegressionHeading;
