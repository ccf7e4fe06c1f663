#pragma once
// The moving picture the busy indicator shows while busy. The indicator
// creates it with a frame, gives it its stroke thickness, stroke colour and
// radius, sizes it to fit and adds it to its box. An application may supply
// its own kind through the indicator's factory.

#include "platform/ui/view.h"

namespace platform {

class BusyView : public View {
public:
    using View::View;

    double strokeThickness() const { return strokeThickness_; }
    virtual void setStrokeThickness(double t) { strokeThickness_ = t; }
    Color strokeColor() const { return strokeColor_; }
    virtual void setStrokeColor(Color c) { strokeColor_ = c; }
    double radius() const { return radius_; }
    virtual void setRadius(double r) { radius_ = r; }

    // A square around the ring.
    Size sizeThatFits(Size size) const override {
        (void)size;
        double side = 2 * (radius_ + strokeThickness_ / 2 + 5);
        return {side, side};
    }

private:
    double strokeThickness_ = 2;
    Color strokeColor_ = Color::black();
    double radius_ = 24;
};

}  // namespace platform
