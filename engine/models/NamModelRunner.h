#pragma once

// Placeholder until the model runner lands.
class NamModelRunner
{
public:
    int latencySamples = 0;
};
