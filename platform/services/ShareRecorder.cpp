/*
 * Notes each share's texts and image dimensions, then returns the preset result; no pixels are
 * kept.
 */
#include "platform/services/ShareRecorder.h"

#include "platform/render/RgbImage.h"

namespace plk {

bool ShareRecorder::Share(const RgbImage& image, std::string_view subject, std::string_view text) {
  shares_.push_back({std::string(subject), std::string(text), image.width, image.height});
  return result_;
}

}  // namespace plk
