#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

/// The console table as usual, and each benchmark's median (or its only run) kept for the verdict,
/// wall and CPU time in the benchmark's own time unit, by name ("Nombre" or "Nombre/argumento").
class MedidasBench : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const std::string nombre
                = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (mediana || (r.run_type == Run::RT_Iteration && !m_medianas.count(nombre)))
            {
                m_tiempos[nombre] = r.GetAdjustedRealTime();
                m_cpu[nombre] = r.GetAdjustedCPUTime();
            }
            if (mediana)
                m_medianas[nombre] = true;
        }
    }

    std::optional<double> tiempo(const std::string &nombre) const
    {
        const auto it = m_tiempos.find(nombre);
        return it == m_tiempos.end() ? std::nullopt : std::optional<double>(it->second);
    }

    std::optional<double> cpu(const std::string &nombre) const
    {
        const auto it = m_cpu.find(nombre);
        return it == m_cpu.end() ? std::nullopt : std::optional<double>(it->second);
    }

private:
    std::map<std::string, double> m_tiempos;
    std::map<std::string, double> m_cpu;
    std::map<std::string, bool> m_medianas;
};
