/*
 * Compares two equal-sized regions of one screen pixel by pixel and boxes what differs. Nothing is
 * aligned first, so a picture 2 that is shifted, scaled or mirrored is compared as it stands.
 */
#include "classic_pipeline.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace spotwise::puzzles {

std::vector<PuzzleRect> classicDifferences(const Canvas& screen, PuzzleRect first,
                                           PuzzleRect second, const ClassicSettings& settings) {
    // Wraps the screen's own pixels without copying; cv::Mat wants a mutable pointer, but the
    // views are only read.
    const auto view = [&screen](PuzzleRect r) {
        return cv::Mat(r.height, r.width, CV_8UC3,
                       const_cast<std::uint8_t*>(screen.pixel(r.left, r.top)),
                       static_cast<std::size_t>(screen.rowStride()));
    };
    cv::Mat difference, grey, mask;
    cv::absdiff(view(first), view({second.left, second.top, first.width, first.height}),
                difference);
    cv::cvtColor(difference, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, mask, settings.threshold, 255, cv::THRESH_BINARY);
    // An empty kernel means 3 x 3, so each pass grows a spot by one pixel per side: with two
    // passes a lone pixel becomes 5 x 5, and its area of 25 passes the default minimum of 16.
    cv::dilate(mask, mask, cv::Mat(), cv::Point(-1, -1), settings.dilations);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::vector<PuzzleRect> boxes;
    for (const auto& contour : contours) {
        const cv::Rect r = cv::boundingRect(contour);
        if (r.width * r.height < settings.minimumArea) continue;
        boxes.push_back({r.x, r.y, r.width, r.height});
    }
    return boxes;
}

std::vector<PuzzleRect> classicOnGivenPair(const Puzzle& puzzle) {
    return classicDifferences(puzzle.screen, puzzle.picture1, puzzle.picture2);
}

}  // namespace spotwise::puzzles
