#pragma once

#include "DrawingTarget.h"

// Counts the segments so that the compiler cannot drop a run, and records nothing.
class CountingTarget final : public sim::DrawingTarget
{
public:
    long segments = 0;
    void Refresh() override {}
    void SetPen(int, sim::TColor) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++segments; }
};
