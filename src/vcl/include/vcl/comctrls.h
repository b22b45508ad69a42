// TTrackBar: a horizontal slider with tick marks below the track.
#pragma once

#include "vcl/controls.h"

namespace vcl {

class TrackBarSlider;

class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* owner);

  int Min() const { return min_; }
  void SetMin(int value);
  int Max() const { return max_; }
  void SetMax(int value);
  // Kept within Min..Max.
  int Position() const { return position_; }
  void SetPosition(int value);
  // Step of the arrow keys.
  int LineSize() const { return lineSize_; }
  void SetLineSize(int value);
  // Step of Page Up, Page Down and clicks in the channel.
  int PageSize() const { return pageSize_; }
  void SetPageSize(int value);
  // A tick mark every Frequency values.
  int Frequency() const { return frequency_; }
  void SetFrequency(int value);
  // Size of the thumb across the track, in pixels.
  int ThumbLength() const { return thumbLength_; }
  void SetThumbLength(int value);

  // Raised whenever the position changes, and also at the end of each user action on the slider
  // (a drag, a click, a key press) even when the position stayed where it was.
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }
  bool CanFocus() const override { return true; }

 private:
  friend class TrackBarSlider;
  void Changed();
  void Apply();

  TrackBarSlider* slider_;
  int min_ = 0, max_ = 10, position_ = 0;
  static constexpr int kDefaultThumbLength = 20;
  int lineSize_ = 1, pageSize_ = 2, frequency_ = 1, thumbLength_ = kDefaultThumbLength;
  bool applying_ = false;
  TNotifyEvent onChange_;
};

}  // namespace vcl
