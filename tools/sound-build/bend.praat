# Gives the voiced part (start..end s) of a syllable a new pitch contour, five targets in semitones
# above 100 Hz at 0, 1/4, 1/2, 3/4 and the end of that part, and scales its length by `factor`
# (the consonants keep theirs); resynthesised by overlap-add.
form Bend
  sentence infile
  sentence outfile
  real start
  real end
  real p0
  real p1
  real p2
  real p3
  real p4
  real factor
endform
# Unvoiced stretches are resynthesised with random periods: a fixed seed keeps builds repeatable.
random_initializeWithSeedUnsafelyButPredictably: 5489
s = Read from file: infile$
d = Get total duration
m = To Manipulation: 0.01, 60, 300
tier = Create PitchTier: "target", 0, d
Add point: start, 100 * 2 ^ (p0 / 12)
Add point: start + (end - start) * 0.25, 100 * 2 ^ (p1 / 12)
Add point: start + (end - start) * 0.5, 100 * 2 ^ (p2 / 12)
Add point: start + (end - start) * 0.75, 100 * 2 ^ (p3 / 12)
Add point: end, 100 * 2 ^ (p4 / 12)
selectObject: m, tier
Replace pitch tier
length = Create DurationTier: "length", 0, d
Add point: start - 0.001, 1
Add point: start, factor
Add point: end, factor
Add point: end + 0.001, 1
selectObject: m, length
Replace duration tier
selectObject: m
out = Get resynthesis (overlap-add)
Save as WAV file: outfile$
