/*
 * Passes a script's probe requests to the window's logic and turns the answers into strings, a
 * flag or a byte pointer. Graph, Readouts and Series each rebuild a buffer that the object owns
 * and return a view of it, so a result holds only until the same method is called again or the
 * object is destroyed.
 */
#include "web/page_probes.h"

#include <array>
#include <stdexcept>

#include "canvas/probe_graph.h"
#include "web/image_data.h"
#include "window/probe_readouts.h"
#include "window/probe_series.h"

namespace {

std::string HtmlColour(Colour colour) {
  constexpr char Digits[] = "0123456789abcdef";
  std::string text = "#";
  for (const int shift : {0, 8, 16}) {
    // The lowest byte is red, so it is written first: 0x0080FF gives ff, 80, 00, hence #ff8000.
    const unsigned byte = (colour >> shift) & 0xFF;
    text += Digits[byte >> 4];
    text += Digits[byte & 0xF];
  }
  return text;
}

}  // namespace

PageProbes::PageProbes(MainWindowLogic& logic)
    : logic_(logic),
      graph_(ProbeGraphWidth, ProbeGraphHeight),
      canvas_(graph_),
      graphData_(std::size_t{ProbeGraphWidth} * ProbeGraphHeight) {}

std::string PageProbes::Add(int column, int row) {
  return logic_.AddProbe({column, row}).value_or("");
}

std::string PageProbes::Remove(int column, int row) {
  return logic_.RemoveProbe({column, row}).value_or("");
}

bool PageProbes::Show(int passes) {
  try {
    logic_.ShowProbePasses(passes);
    return true;
  } catch (const std::out_of_range&) {
    // Only std::out_of_range counts as a refusal; another exception goes on to the caller.
    return false;
  }
}

const std::uint8_t* PageProbes::Graph() {
  logic_.DrawProbeGraph(canvas_);
  ToImageData(graph_.Data(), graphData_.size(), graphData_.data());
  return reinterpret_cast<const std::uint8_t*>(graphData_.data());
}

const std::string& PageProbes::Readouts() {
  readouts_.clear();
  for (const ProbeReadout& readout : logic_.ProbeReadouts()) {
    const ProbeReadoutText text = DescribeReadout(readout);
    for (const std::string& field :
         {HtmlColour(ProbeColours[readout.slot]), text.cell, std::to_string(readout.cell.column),
          std::to_string(readout.cell.row), text.value, text.hex, text.peak, text.meanSquare})
      readouts_ += field + '\t';
    readouts_ += text.period + '\n';
  }
  const ProbeChart& chart = logic_.CurrentProbeChart();
  // Written even with no probes and without a newline, so the text after the last newline is this
  // line.
  readouts_ += DescribeScale(chart.Scale()) + '\t' + std::to_string(chart.ShownPasses());
  return readouts_;
}

const std::string& PageProbes::Series() {
  series_ = ProbeSeriesCsv(logic_.CurrentProbes());
  return series_;
}
