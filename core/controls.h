#pragma once
// The control values the simulation reads, asked at the moment they are needed and
// never copied: the window implements this over its real controls, the scenario
// runner and the tests over plain values.

class Controls {
 public:
  virtual ~Controls() = default;

  // Position of the frequency slider, 0 to 100.
  virtual int SliderPosition() const = 0;
  // Selected item of "Source": 0 for "Monop", 1 for "Dip".
  virtual int SourceKind() const = 0;
  // Selected item of "Tube width": 0 for no tube, 1 to 3 open rows inside it.
  virtual int TubeWidthSelection() const = 0;
  // Whether the profile check box is ticked.
  virtual bool ProfileChecked() const = 0;
};

inline constexpr int SourceKindMonopole = 0;
inline constexpr int SourceKindDipole = 1;

// Controls held as plain values, at the window's start values unless changed.
struct ControlValues final : Controls {
  int sliderPosition = 50;
  int sourceKind = SourceKindDipole;
  int tubeWidthSelection = 3;
  bool profileChecked = true;

  int SliderPosition() const override { return sliderPosition; }
  int SourceKind() const override { return sourceKind; }
  int TubeWidthSelection() const override { return tubeWidthSelection; }
  bool ProfileChecked() const override { return profileChecked; }
};
