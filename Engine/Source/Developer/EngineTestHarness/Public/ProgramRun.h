// Runs a program as a test runs it: its exit code and everything it printed, both streams merged.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct FProgramRun
{
	// -1 when the program did not start or did not exit by itself.
	int ExitCode = -1;
	std::string Output;

	bool Contains(const std::string& Text) const { return Output.find(Text) != std::string::npos; }
};

// CommandLine goes to the shell as it stands: quote paths in it.
inline FProgramRun RunProgram(const std::string& CommandLine)
{
	FProgramRun Run;
	FILE* Pipe = popen((CommandLine + " 2>&1").c_str(), "r");
	if (!Pipe)
	{
		return Run;
	}
	std::array<char, 4096> Buffer;
	while (const size_t Read = fread(Buffer.data(), 1, Buffer.size(), Pipe))
	{
		Run.Output.append(Buffer.data(), Read);
	}
	const int Status = pclose(Pipe);
	Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	return Run;
}
