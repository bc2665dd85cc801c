s'il vous plaît=s'il vous plait=
S'il vous plaît=S'il vous plait=
