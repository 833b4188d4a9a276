#pragma once

// The stages of one frame, in order; each is reported as it ends. Without a stroke the frame
// goes from Started to Brush.
enum class FrameStage
{
    Started,
    Stroke,
    Brush,
    Glow,
    Scene,
    Drawn
};

// Told where each stage of a frame ends, for measuring the frame (bench/frame).
class FrameStageObserver
{
public:
    virtual ~FrameStageObserver() = default;
    virtual void stageEnded(FrameStage stage) = 0;
};
