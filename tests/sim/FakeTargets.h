#pragma once

#include "DrawingTarget.h"

#include <string>
#include <vector>

// Records every call the tracer makes on its drawing target.
class CallLog final : public sim::DrawingTarget
{
public:
    struct Point
    {
        int x;
        int y;
        bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    };
    struct Ray
    {
        std::vector<Point> points; // the MoveTo point, then every LineTo point
        int steps() const { return int(points.size()) - 1; }
    };

    std::vector<std::string> calls; // Refresh, SetPen and the first MoveTo/LineTo of each ray
    std::vector<Ray> rays;
    int penWidth = 0;
    sim::TColor penColour = 0;

    void Refresh() override
    {
        calls.push_back("Refresh");
        rays.clear();
    }
    void SetPen(int width, sim::TColor colour) override
    {
        calls.push_back("SetPen");
        penWidth = width;
        penColour = colour;
    }
    void MoveTo(int x, int y) override
    {
        calls.push_back("MoveTo");
        rays.push_back({{{x, y}}});
    }
    void LineTo(int x, int y) override
    {
        if (rays.empty() || rays.back().points.size() == 1)
            calls.push_back("LineTo");
        if (rays.empty())
            rays.push_back({});
        rays.back().points.push_back({x, y});
    }
};
