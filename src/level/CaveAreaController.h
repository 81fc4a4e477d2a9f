// CaveAreaController: the cave beside a level, on the trigger area of its mouth (the
// object "Area1"). When the diver swims into the mouth it takes the diver and the camera
// over: the diver glides to the level's edge at the cave's height, the camera slides
// sideways into the cave while the diver swims in, then the diver is free inside the
// cave. The diver's own exit test (PlayerMove, on the area "OUT") starts the way back,
// which this controller plays in reverse before handing everything back.
//
// The cave's geometry is fixed for a 2732 x 1536-pixel band: the main level spans
// x = -13.66 .. 13.66, a band is 15.36 high and the cave's band is centred at y = -15.36.
#pragma once

#include "core/Behaviour.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Math.h"

namespace ld {

class CaveAreaController : public Behaviour {
    LD_COMPONENT(CaveAreaController)
public:
    bool isLeft = false;
    Ref<GameObject> player;
    Ref<Camera> camera;
    Vec3 cavePosition{};
    Vec3 caveDestPosition{};
    Vec3 outDestPosition{};
    Vec3 caveInPosition{};
    Vec3 caveOutPosition{};
    bool insideFlag = false;
    bool outsideFlag = false;
    bool verticalCamFlag = false;
    bool horizontalCamFlag = false;
    bool playerFlag = false;

    static constexpr float kCaveY = -15.36f;

    void start() override;
    void fixedUpdate() override;
    void onTriggerStay(class TriggerArea& other) override;
    // Leaving the level stops the cave's slide where it is.
    void onNotification(const Notification& n) override;
};

// Turns the object to face right (faceRight) or left, mirroring scale x and the z angle.
void faceTowards(GameObject& obj, bool faceRight);

} // namespace ld
