# Gives the voiced part (start..end s) of a light syllable the pitch it takes after the syllable
# before it: five targets in Hz at 0, 1/4, 1/2, 3/4 and the end of that part; the analysis range
# (floor..ceiling Hz) suits the voice. Resynthesised by overlap-add.
form Light
  sentence infile
  sentence outfile
  real floor
  real ceiling
  real start
  real end
  real f0
  real f1
  real f2
  real f3
  real f4
endform
random_initializeWithSeedUnsafelyButPredictably: 5489
s = Read from file: infile$
d = Get total duration
m = To Manipulation: 0.01, floor, ceiling
tier = Create PitchTier: "target", 0, d
Add point: start, f0
Add point: start + (end - start) * 0.25, f1
Add point: start + (end - start) * 0.5, f2
Add point: start + (end - start) * 0.75, f3
Add point: end, f4
selectObject: m, tier
Replace pitch tier
selectObject: m
out = Get resynthesis (overlap-add)
Save as WAV file: outfile$
