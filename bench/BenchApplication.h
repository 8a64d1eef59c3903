#pragma once
// The application the benchmarks draw in, made by the benchmarks' main.

class QApplication;

namespace corvex::bench {

QApplication& Application();

}  // namespace corvex::bench
