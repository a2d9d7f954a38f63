<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<!-- The project's own string table; the ids are the program's string ids. -->
<context>
    <name></name>
    <message id="100">
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</translation>
    </message>
    <message id="101">
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message id="102">
        <source>MSM toolbar</source>
        <translation>MSM toolbar</translation>
    </message>
    <message id="104">
        <source>API libraries</source>
        <translation>API libraries</translation>
    </message>
    <message id="105">
        <source>Set cycle time (1~1600) ms</source>
        <translation>Set cycle time (1~1600) ms</translation>
    </message>
    <message id="106">
        <source>Ladder toolbar</source>
        <translation>Ladder toolbar</translation>
    </message>
    <message id="107">
        <source>Dockable panes</source>
        <translation>Dockable panes</translation>
    </message>
    <message id="108">
        <source>Communication monitor</source>
        <translation>Communication monitor</translation>
    </message>
    <message id="112">
        <source>Ladder device toolbar</source>
        <translation>Ladder device toolbar</translation>
    </message>
    <message id="116">
        <source>Normally open,contact A</source>
        <translation>Normally open,contact A</translation>
    </message>
    <message id="117">
        <source>Normally close,contact B</source>
        <translation>Normally close,contact B</translation>
    </message>
    <message id="118">
        <source>Rising-edge trigger switch</source>
        <translation>Rising-edge trigger switch</translation>
    </message>
    <message id="119">
        <source>Falling-edge trigger switch</source>
        <translation>Falling-edge trigger switch</translation>
    </message>
    <message id="120">
        <source>Output coil</source>
        <translation>Output coil</translation>
    </message>
    <message id="121">
        <source>Output inverse coil</source>
        <translation>Output inverse coil</translation>
    </message>
    <message id="33543">
        <source>Set output</source>
        <translation>Set output</translation>
    </message>
    <message id="33544">
        <source>Reset output</source>
        <translation>Reset output</translation>
    </message>
    <message id="33545">
        <source>Rising-edge pulse output</source>
        <translation>Rising-edge pulse output</translation>
    </message>
    <message id="33546">
        <source>Falling-edge pulse output</source>
        <translation>Falling-edge pulse output</translation>
    </message>
    <message id="33547">
        <source>Inverted output</source>
        <translation>Inverted output</translation>
    </message>
    <message id="33551">
        <source>100 ms timer</source>
        <translation>100 ms timer</translation>
    </message>
    <message id="33550">
        <source>10 ms timer</source>
        <translation>10 ms timer</translation>
    </message>
    <message id="33552">
        <source>Up counter</source>
        <translation>Up counter</translation>
    </message>
    <message id="33553">
        <source>Down counter</source>
        <translation>Down counter</translation>
    </message>
    <message id="33554">
        <source>Clock counter</source>
        <translation>Clock counter</translation>
    </message>
    <message id="33748">
        <source>32-bit greater</source>
        <translation>32-bit greater</translation>
    </message>
    <message id="33749">
        <source>32-bit less</source>
        <translation>32-bit less</translation>
    </message>
    <message id="33750">
        <source>32-bit equal</source>
        <translation>32-bit equal</translation>
    </message>
    <message id="33751">
        <source>32-bit not equal</source>
        <translation>32-bit not equal</translation>
    </message>
    <message id="33752">
        <source>32-bit greater or equal</source>
        <translation>32-bit greater or equal</translation>
    </message>
    <message id="33753">
        <source>32-bit less or equal</source>
        <translation>32-bit less or equal</translation>
    </message>
    <message id="122">
        <source>Enter command:</source>
        <translation>Enter command:</translation>
    </message>
    <message id="123">
        <source>Enter comment:</source>
        <translation>Enter comment:</translation>
    </message>
    <message id="124">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="125">
        <source>Customize...</source>
        <translation>Customize...</translation>
    </message>
    <message id="126">
        <source>Same name, different content </source>
        <translation>Same name, different content </translation>
    </message>
    <message id="127">
        <source>The library does not exist or has no such API</source>
        <translation>The library does not exist or has no such API</translation>
    </message>
    <message id="129">
        <source>Switch to edit mode</source>
        <translation>Switch to edit mode</translation>
    </message>
    <message id="131">
        <source>Switch to use mode</source>
        <translation>Switch to use mode</translation>
    </message>
    <message id="132">
        <source>Windows...</source>
        <translation>&amp;Windows...</translation>
    </message>
    <message id="133">
        <source>File name</source>
        <translation>File name</translation>
    </message>
    <message id="134">
        <source>Number of POUs</source>
        <translation>Number of POUs</translation>
    </message>
    <message id="135">
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
    <message id="137">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="144">
        <source>Set cycle time</source>
        <translation>Set cycle time</translation>
    </message>
    <message id="145">
        <source>Global symbols</source>
        <translation>Global symbols</translation>
    </message>
    <message id="146">
        <source>Debug POU</source>
        <translation>Debug POU</translation>
    </message>
    <message id="147">
        <source>Comment table</source>
        <translation>Comment table</translation>
    </message>
    <message id="148">
        <source>Partition sizes</source>
        <translation>Partition sizes</translation>
    </message>
    <message id="149">
        <source>Tasks</source>
        <translation>Tasks</translation>
    </message>
    <message id="150">
        <source>Initial program [Task_0]</source>
        <translation>Initial program [Task_0]</translation>
    </message>
    <message id="151">
        <source>Task_0 [PLC-cyclic</source>
        <translation>Task_0 [PLC-cyclic</translation>
    </message>
    <message id="152">
        <source>Task_1 [Motion-cyclic</source>
        <translation>Task_1 [Motion-cyclic</translation>
    </message>
    <message id="153">
        <source>Task_2 [Motion-cyclic</source>
        <translation>Task_2 [Motion-cyclic</translation>
    </message>
    <message id="154">
        <source>Task_3 [Motion-cyclic</source>
        <translation>Task_3 [Motion-cyclic</translation>
    </message>
    <message id="155">
        <source>Task_1 [Motion-triggered]</source>
        <translation>Task_1 [Motion-triggered]</translation>
    </message>
    <message id="156">
        <source>Task_2 [Motion-triggered]</source>
        <translation>Task_2 [Motion-triggered]</translation>
    </message>
    <message id="158">
        <source>Task_3 [Motion-triggered]</source>
        <translation>Task_3 [Motion-triggered]</translation>
    </message>
    <message id="159">
        <source>Task_background [PLC-background]</source>
        <translation>Task_background [PLC-background]</translation>
    </message>
    <message id="160">
        <source>POUs waiting for a trigger</source>
        <translation>POUs waiting for a trigger</translation>
    </message>
    <message id="161">
        <source>API</source>
        <translation>API</translation>
    </message>
    <message id="162">
        <source>Change to Motion-triggered</source>
        <translation>Change to Motion-triggered</translation>
    </message>
    <message id="163">
        <source>Change to Motion-cyclic</source>
        <translation>Change to Motion-cyclic</translation>
    </message>
    <message id="165">
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message id="166">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="167">
        <source>Program compile failed</source>
        <translation>Program compile failed</translation>
    </message>
    <message id="169">
        <source>The program last edited was not closed normally. Continue the last edit?</source>
        <translation>The program last edited was not closed normally. Continue the last edit?</translation>
    </message>
    <message id="170">
        <source>Fixed address table</source>
        <translation>Fixed address table</translation>
    </message>
    <message id="171">
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message id="172">
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message id="173">
        <source>Data type</source>
        <translation>Data type</translation>
    </message>
    <message id="177">
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message id="180">
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message id="189">
        <source>Wrong number of input parameters</source>
        <translation>Wrong number of input parameters</translation>
    </message>
    <message id="190">
        <source>Wrong number of output parameters</source>
        <translation>Wrong number of output parameters</translation>
    </message>
    <message id="191">
        <source>Wrong number of in-out parameters</source>
        <translation>Wrong number of in-out parameters</translation>
    </message>
    <message id="192">
        <source>No valid data to write</source>
        <translation>No valid data to write</translation>
    </message>
    <message id="193">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="194">
        <source>Not in edit mode</source>
        <translation>Not in edit mode</translation>
    </message>
    <message id="196">
        <source>Name already used</source>
        <translation>Name already used</translation>
    </message>
    <message id="197">
        <source>Help(Ctrl+H)</source>
        <translation>Help(Ctrl+H)</translation>
    </message>
    <message id="198">
        <source>System objects</source>
        <translation>System objects</translation>
    </message>
    <message id="199">
        <source>This action stops the PLC program. Continue?</source>
        <translation>This action stops the PLC program. Continue?</translation>
    </message>
    <message id="200">
        <source>Actual acceleration/deceleration out of range, download failed</source>
        <translation>Actual acceleration/deceleration out of range, download failed</translation>
    </message>
    <message id="201">
        <source>P2-47=0: Auto resonance suppression - fixed</source>
        <translation>P2-47=0: Auto resonance suppression - fixed</translation>
    </message>
    <message id="202">
        <source>P2-47=1: Auto resonance suppression - fixed after suppression</source>
        <translation>P2-47=1: Auto resonance suppression - fixed after suppression</translation>
    </message>
    <message id="203">
        <source>P2-47=2: Auto resonance suppression - continuous</source>
        <translation>P2-47=2: Auto resonance suppression - continuous</translation>
    </message>
    <message id="204">
        <source>Instruction decoding error</source>
        <translation>Instruction decoding error</translation>
    </message>
    <message id="205">
        <source>Wrong task number</source>
        <translation>Wrong task number</translation>
    </message>
    <message id="206">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="207">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="208">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="209">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="210">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="211">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="212">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="213">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="214">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="215">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="216">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="217">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="218">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="219">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="220">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="221">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="222">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="223">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="224">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="225">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="226">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="227">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="228">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="229">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="230">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="232">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="233">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="234">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="235">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="236">
        <source>Entered Q-STOP</source>
        <translation>Entered Q-STOP</translation>
    </message>
    <message id="237">
        <source>An unknown error occurred</source>
        <translation>An unknown error occurred</translation>
    </message>
    <message id="238">
        <source>Slave</source>
        <translation>Slave</translation>
    </message>
    <message id="239">
        <source>Slave (scan failed)</source>
        <translation>Slave (scan failed)</translation>
    </message>
    <message id="34090">
        <source>Slave (scan cancelled)</source>
        <translation>Slave (scan cancelled)</translation>
    </message>
    <message id="34740">
        <source>The project is protected by a password: it was not opened.</source>
        <translation>The project is protected by a password: it was not opened.</translation>
    </message>
    <message id="34741">
        <source>The project %1 is open in another Movik (process %2 on %3).
Open it read-only? A project open read-only cannot be saved under its name.</source>
        <translation>The project %1 is open in another Movik (process %2 on %3).
Open it read-only? A project open read-only cannot be saved under its name.</translation>
    </message>
    <message id="34742">
        <source>The project %1 is open read-only: another Movik has it open.
Save it under another name?</source>
        <translation>The project %1 is open read-only: another Movik has it open.
Save it under another name?</translation>
    </message>
    <message id="34743">
        <source>The file %1 is open in another Movik (process %2 on %3): nothing was saved.</source>
        <translation>The file %1 is open in another Movik (process %2 on %3): nothing was saved.</translation>
    </message>
    <message id="34744">
        <source>The project %1 is open read-only: it is not saved to its file.</source>
        <translation>The project %1 is open read-only: it is not saved to its file.</translation>
    </message>
    <message id="240">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="241">
        <source>The passwords do not match</source>
        <translation>The passwords do not match</translation>
    </message>
    <message id="242">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="243">
        <source>Wrong password, please enter it again!</source>
        <translation>Wrong password, please enter it again!</translation>
    </message>
    <message id="244">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="245">
        <source>Task already running</source>
        <translation>Task already running</translation>
    </message>
    <message id="246">
        <source>Task not running</source>
        <translation>Task not running</translation>
    </message>
    <message id="247">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="248">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="249">
        <source>Scan cycle time-out</source>
        <translation>Scan cycle time-out</translation>
    </message>
    <message id="250">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="251">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="252">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="253">
        <source>Use the program's default path</source>
        <translation>Use the program's default path</translation>
    </message>
    <message id="254">
        <source>Use a custom path</source>
        <translation>Use a custom path</translation>
    </message>
    <message id="255">
        <source>Search(Ctrl+F)</source>
        <translation>Search(Ctrl+F)</translation>
    </message>
    <message id="256">
        <source>Parameter description</source>
        <translation>Parameter description</translation>
    </message>
    <message id="257">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="258">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="259">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="260">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="261">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="262">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="263">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="264">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="265">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="266">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="267">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="268">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="269">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="270">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="271">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="272">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="273">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="274">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="275">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="276">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="277">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="278">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="279">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="280">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="281">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="282">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="283">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="284">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="285">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="286">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="287">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="288">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="289">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="290">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="291">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="292">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="293">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="294">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="295">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="296">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="297">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="298">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="299">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="300">
        <source>Build</source>
        <translation>Build</translation>
    </message>
    <message id="302">
        <source>API library comparison</source>
        <translation>API library comparison</translation>
    </message>
    <message id="303">
        <source>Library comparison</source>
        <translation>Library comparison</translation>
    </message>
    <message id="304">
        <source>Library A</source>
        <translation>Library A</translation>
    </message>
    <message id="305">
        <source>Ladder</source>
        <translation>Ladder</translation>
    </message>
    <message id="306">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="307">
        <source>Library B</source>
        <translation>Library B</translation>
    </message>
    <message id="308">
        <source>A+</source>
        <translation>A+</translation>
    </message>
    <message id="309">
        <source>B+</source>
        <translation>B+</translation>
    </message>
    <message id="310">
        <source>A_Conflict</source>
        <translation>A_Conflict</translation>
    </message>
    <message id="311">
        <source>B_Conflict</source>
        <translation>B_Conflict</translation>
    </message>
    <message id="33723">
        <source>Compare libraries A and B</source>
        <translation>Compare libraries A and B</translation>
    </message>
    <message id="33720">
        <source>Specify path</source>
        <translation>Specify path</translation>
    </message>
    <message id="33504">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="312">
        <source>Set value</source>
        <translation>Set value</translation>
    </message>
    <message id="313">
        <source>Scope</source>
        <translation>Scope</translation>
    </message>
    <message id="315">
        <source>Parameter editor</source>
        <translation>Parameter editor</translation>
    </message>
    <message id="317">
        <source>E-CAM</source>
        <translation>E-CAM</translation>
    </message>
    <message id="318">
        <source>Status monitor</source>
        <translation>Status monitor</translation>
    </message>
    <message id="319">
        <source>High-speed position capture/compare</source>
        <translation>High-speed position capture/compare</translation>
    </message>
    <message id="320">
        <source>Tuning</source>
        <translation>Tuning</translation>
    </message>
    <message id="376">
        <source>Stack overflow !!</source>
        <translation>Stack overflow !!</translation>
    </message>
    <message id="377">
        <source>Only be Controlled by Master</source>
        <translation>Only be Controlled by Master</translation>
    </message>
    <message id="378">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="379">
        <source>Cmd buffer full when Motion Cmd Run in PLC task </source>
        <translation>Cmd buffer full when Motion Cmd Run in PLC task </translation>
    </message>
    <message id="380">
        <source> IDX not Defined !</source>
        <translation> IDX not Defined !</translation>
    </message>
    <message id="381">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="382">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="383">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="384">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="385">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="386">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="387">
        <source>Comm. Time-Out : 2nd priority ... (Shown by Drv:AL.020)</source>
        <translation>Comm. Time-Out : 2nd priority ... (Shown by Drv:AL.020)</translation>
    </message>
    <message id="443">
        <source>Count references</source>
        <translation>Count references</translation>
    </message>
    <message id="444">
        <source>Hide built-in symbols</source>
        <translation>Hide built-in symbols</translation>
    </message>
    <message id="445">
        <source>Show built-in symbols</source>
        <translation>Show built-in symbols</translation>
    </message>
    <message id="446">
        <source>Local symbols</source>
        <translation>Local symbols</translation>
    </message>
    <message id="447">
        <source>Libraries used by the project conflict with the versions on this system and are marked with *.
The build uses the project's marked libraries.
Saving also keeps the marked libraries.
Right-click a conflicting library to remove the * and use the system's version.</source>
        <translation>Libraries used by the project conflict with the versions on this system and are marked with *.
The build uses the project's marked libraries.
Saving also keeps the marked libraries.
Right-click a conflicting library to remove the * and use the system's version.</translation>
    </message>
    <message id="448">
        <source>Memory access violation</source>
        <translation>Memory access violation</translation>
    </message>
    <message id="449">
        <source>Function tables</source>
        <translation>Function tables</translation>
    </message>
    <message id="451">
        <source>Function table name</source>
        <translation>Function table name</translation>
    </message>
    <message id="453">
        <source>Find variable</source>
        <translation>Find variable</translation>
    </message>
    <message id="454">
        <source>Function list</source>
        <translation>Function list</translation>
    </message>
    <message id="455">
        <source>PR tables</source>
        <translation>PR tables</translation>
    </message>
    <message id="456">
        <source>PR procedure</source>
        <translation>PR procedure</translation>
    </message>
    <message id="457">
        <source>Firmware version</source>
        <translation>Firmware version</translation>
    </message>
    <message id="458">
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message id="459">
        <source>Please restart the drive!</source>
        <translation>Please restart the drive!</translation>
    </message>
    <message id="460">
        <source>Latest news</source>
        <translation>Latest news</translation>
    </message>
    <message id="475">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="476">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="477">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="59393">
        <source>Wrong number of password characters</source>
        <translation>Wrong number of password characters</translation>
    </message>
    <message id="109">
        <source>CPU registers</source>
        <translation>CPU registers</translation>
    </message>
    <message id="110">
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message id="111">
        <source>POU library</source>
        <translation>POU library</translation>
    </message>
    <message id="113">
        <source>Extension library</source>
        <translation>Extension library</translation>
    </message>
    <message id="114">
        <source>Ladder input assistant</source>
        <translation>Ladder input assistant</translation>
    </message>
    <message id="157">
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message id="32830">
        <source>&amp;Compile</source>
        <translation>&amp;Compile</translation>
    </message>
    <message id="32926">
        <source>&amp;Search</source>
        <translation>&amp;Search</translation>
    </message>
    <message id="32955">
        <source>&amp;Project tree</source>
        <translation>&amp;Project tree</translation>
    </message>
    <message id="32956">
        <source>&amp;Output</source>
        <translation>&amp;Output</translation>
    </message>
    <message id="33005">
        <source>Lin&amp;k settings...</source>
        <translation>Lin&amp;k settings...</translation>
    </message>
    <message id="33011">
        <source>&amp;Download</source>
        <translation>&amp;Download</translation>
    </message>
    <message id="33148">
        <source>&amp;Run/Stop</source>
        <translation>&amp;Run/Stop</translation>
    </message>
    <message id="33178">
        <source>CPU &amp;registers</source>
        <translation>CPU &amp;registers</translation>
    </message>
    <message id="33202">
        <source>&amp;Monitor</source>
        <translation>&amp;Monitor</translation>
    </message>
    <message id="33280">
        <source>&amp;Ladder monitor</source>
        <translation>&amp;Ladder monitor</translation>
    </message>
    <message id="33344">
        <source>POU &amp;library</source>
        <translation>POU &amp;library</translation>
    </message>
    <message id="33450">
        <source>&amp;Extension library</source>
        <translation>&amp;Extension library</translation>
    </message>
    <message id="33575">
        <source>Op&amp;tions...</source>
        <translation>Op&amp;tions...</translation>
    </message>
    <message id="33677">
        <source>&amp;Machine key...</source>
        <translation>&amp;Machine key...</translation>
    </message>
    <message id="33710">
        <source>&amp;Write download image...</source>
        <translation>&amp;Write download image...</translation>
    </message>
    <message id="33975">
        <source>&amp;Product page</source>
        <translation>&amp;Product page</translation>
    </message>
    <message id="33976">
        <source>&amp;Software page</source>
        <translation>&amp;Software page</translation>
    </message>
    <message id="34007">
        <source>&amp;Looks</source>
        <translation>Loo&amp;ks</translation>
    </message>
    <message id="34070">
        <source>Classic</source>
        <translation>&amp;Classic</translation>
    </message>
    <message id="34071">
        <source>Flat</source>
        <translation>&amp;Flat</translation>
    </message>
    <message id="34072">
        <source>Native</source>
        <translation>&amp;Native</translation>
    </message>
    <message id="34073">
        <source>Light</source>
        <translation>&amp;Light</translation>
    </message>
    <message id="34074">
        <source>Studio</source>
        <translation>&amp;Studio</translation>
    </message>
    <message id="34075">
        <source>Blue</source>
        <translation>&amp;Blue</translation>
    </message>
    <message id="34076">
        <source>Dark</source>
        <translation>&amp;Dark</translation>
    </message>
    <message id="34077">
        <source>Grey</source>
        <translation>&amp;Grey</translation>
    </message>
    <message id="34078">
        <source>Aqua</source>
        <translation>&amp;Aqua</translation>
    </message>
    <message id="33518">
        <source>Read &amp;image from drive</source>
        <translation>Read &amp;image from drive</translation>
    </message>
    <message id="33538">
        <source>&amp;Online</source>
        <translation>&amp;Online</translation>
    </message>
    <message id="33555">
        <source>Ladder input &amp;assistant</source>
        <translation>Ladder input &amp;assistant</translation>
    </message>
    <message id="33561">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="33564">
        <source>繁體中文</source>
        <translation>繁體中文</translation>
    </message>
    <message id="33565">
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message id="33601">
        <source>De&amp;bug mode</source>
        <translation>De&amp;bug mode</translation>
    </message>
    <message id="33602">
        <source>Co&amp;mpare with drive</source>
        <translation>Co&amp;mpare with drive</translation>
    </message>
    <message id="33663">
        <source>&amp;Default layout</source>
        <translation>&amp;Default layout</translation>
    </message>
    <message id="33667">
        <source>Project &amp;password...</source>
        <translation>Project &amp;password...</translation>
    </message>
    <message id="33669">
        <source>&amp;Commissioning...</source>
        <translation>&amp;Commissioning...</translation>
    </message>
    <message id="33718">
        <source>Library &amp;comparison</source>
        <translation>Library &amp;comparison</translation>
    </message>
    <message id="33915">
        <source>B&amp;urn</source>
        <translation>B&amp;urn</translation>
    </message>
    <message id="33960">
        <source>Download &amp;tool</source>
        <translation>Download &amp;tool</translation>
    </message>
    <message id="33971">
        <source>Motion network &amp;station...</source>
        <translation>Motion network &amp;station...</translation>
    </message>
    <message id="34001">
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message id="34002">
        <source>&amp;Build</source>
        <translation>&amp;Build</translation>
    </message>
    <message id="34003">
        <source>O&amp;nline</source>
        <translation>O&amp;nline</translation>
    </message>
    <message id="34004">
        <source>&amp;Language</source>
        <translation>&amp;Language</translation>
    </message>
    <message id="34010">
        <source>&amp;Full screen</source>
        <translation>&amp;Full screen</translation>
    </message>
    <message id="34000">
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message id="34005">
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message id="34006">
        <source>&amp;Recent Projects</source>
        <translation>&amp;Recent Projects</translation>
    </message>
    <message id="57600">
        <source>&amp;New...</source>
        <translation>&amp;New...</translation>
    </message>
    <message id="57601">
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message id="57603">
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message id="33520">
        <source>Save &amp;As...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message id="33576">
        <source>&amp;Close Project</source>
        <translation>&amp;Close Project</translation>
    </message>
    <message id="57665">
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message id="33935">
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message id="57664">
        <source>&amp;About Movik...</source>
        <translation>&amp;About Movik...</translation>
    </message>
    <message id="34020">
        <source>Select Device</source>
        <translation>Select Device</translation>
    </message>
    <message id="34021">
        <source>Project name</source>
        <translation>Project name</translation>
    </message>
    <message id="34022">
        <source>Device type</source>
        <translation>Device type</translation>
    </message>
    <message id="34024">
        <source>About Movik</source>
        <translation>About Movik</translation>
    </message>
    <message id="34025">
        <source>Version:%1</source>
        <translation>Version:%1</translation>
    </message>
    <message id="34026">
        <source>Release Date:%1</source>
        <translation>Release Date:%1</translation>
    </message>
    <message id="34027">
        <source>Movik Download!</source>
        <translation>Movik Download!</translation>
    </message>
    <message id="34028">
        <source>Quorvel Site</source>
        <translation>Quorvel Site</translation>
    </message>
    <message id="34029">
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message id="34030">
        <source>Save File</source>
        <translation>Save File</translation>
    </message>
    <message id="34031">
        <source>Save Current Project?</source>
        <translation>Save Current Project?</translation>
    </message>
    <message id="34033">
        <source>Project saving complete!</source>
        <translation>Project saving complete!</translation>
    </message>
    <message id="34034">
        <source>Project saving fail!</source>
        <translation>Project saving fail!</translation>
    </message>
    <message id="34035">
        <source>Project autosaved:</source>
        <translation>Project autosaved:</translation>
    </message>
    <message id="34036">
        <source>Project autosave failed:</source>
        <translation>Project autosave failed:</translation>
    </message>
    <message id="34037">
        <source>Project autosave failed: see the output list</source>
        <translation>Project autosave failed: see the output list</translation>
    </message>
    <message id="34038">
        <source>%1 is not a project file (*.qpf): it was not opened.</source>
        <translation>%1 is not a project file (*.qpf): it was not opened.</translation>
    </message>
    <message id="34039">
        <source>The project %1 could not be opened:
%2</source>
        <translation>The project %1 could not be opened:
%2</translation>
    </message>
    <message id="34040">
        <source>The download tool %1 is not installed.</source>
        <translation>The download tool %1 is not installed.</translation>
    </message>
    <message id="34041">
        <source>The help file %1 is not installed.</source>
        <translation>The help file %1 is not installed.</translation>
    </message>
    <message id="34042">
        <source>Full screen: Alt+Enter returns to the window</source>
        <translation>Full screen: Alt+Enter returns to the window</translation>
    </message>
    <message id="34043">
        <source>No project is open: File &gt; New (Ctrl+N) or File &gt; Open (Ctrl+O)</source>
        <translation>No project is open: File &gt; New (Ctrl+N) or File &gt; Open (Ctrl+O)</translation>
    </message>
    <message id="34044">
        <source>The instruction help is not installed with this program.</source>
        <translation>The instruction help is not installed with this program.</translation>
    </message>
    <message id="34045">
        <source>The parameter descriptions are not installed with this program.</source>
        <translation>The parameter descriptions are not installed with this program.</translation>
    </message>
    <message id="34046">
        <source>No news: this installation has no news page.</source>
        <translation>No news: this installation has no news page.</translation>
    </message>
    <message id="34047">
        <source>Online: %1, station %2</source>
        <translation>Online: %1, station %2</translation>
    </message>
    <message id="34048">
        <source>Not online: %1</source>
        <translation>Not online: %1</translation>
    </message>
    <message id="34049">
        <source>The path %1 names no folder and file: nothing was saved.</source>
        <translation>The path %1 names no folder and file: nothing was saved.</translation>
    </message>
    <message id="34050">
        <source>Communication Setting</source>
        <translation>Communication Setting</translation>
    </message>
    <message id="34051">
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message id="34052">
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message id="34053">
        <source>Baud rate</source>
        <translation>Baud rate</translation>
    </message>
    <message id="34054">
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message id="34055">
        <source>Connector</source>
        <translation>Connector</translation>
    </message>
    <message id="34056">
        <source>Auto Detect</source>
        <translation>Auto Detect</translation>
    </message>
    <message id="34057">
        <source>Detect This Port</source>
        <translation>Detect This Port</translation>
    </message>
    <message id="34058">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="34059">
        <source>The station must lie within 1~127 (0x01~0x7F).</source>
        <translation>The station must lie within 1~127 (0x01~0x7F).</translation>
    </message>
    <message id="34060">
        <source>There is no port %1.</source>
        <translation>There is no port %1.</translation>
    </message>
    <message id="34061">
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message id="34062">
        <source>C&amp;lear</source>
        <translation>C&amp;lear</translation>
    </message>
    <message id="34063">
        <source>&amp;Hide</source>
        <translation>&amp;Hide</translation>
    </message>
    <message id="34064">
        <source>untitled</source>
        <translation>untitled</translation>
    </message>
    <message id="33150">
        <source>Hold task 0</source>
        <translation>Hold task 0</translation>
    </message>
    <message id="33151">
        <source>Hold task 1</source>
        <translation>Hold task 1</translation>
    </message>
    <message id="33152">
        <source>Hold task 2</source>
        <translation>Hold task 2</translation>
    </message>
    <message id="33153">
        <source>Hold task 3</source>
        <translation>Hold task 3</translation>
    </message>
    <message id="33170">
        <source>Hold the background task</source>
        <translation>Hold the background task</translation>
    </message>
    <message id="33174">
        <source>Refresh once</source>
        <translation>Refresh once</translation>
    </message>
    <message id="33175">
        <source>Continuous refresh</source>
        <translation>Continuous refresh</translation>
    </message>
    <message id="33177">
        <source>Single ste&amp;p</source>
        <translation>Single ste&amp;p</translation>
    </message>
    <message id="33203">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="33204">
        <source>Continuous refresh</source>
        <translation>Continuous refresh</translation>
    </message>
    <message id="33212">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="33213">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33600">
        <source>Step ov&amp;er</source>
        <translation>Step ov&amp;er</translation>
    </message>
    <message id="33603">
        <source>&amp;Go to breakpoint</source>
        <translation>&amp;Go to breakpoint</translation>
    </message>
    <message id="33647">
        <source>All registers in hexadecimal</source>
        <translation>All registers in hexadecimal</translation>
    </message>
    <message id="33648">
        <source>All registers in decimal</source>
        <translation>All registers in decimal</translation>
    </message>
    <message id="33766">
        <source>Clear all</source>
        <translation>Clear all</translation>
    </message>
    <message id="375">
        <source>Add watch</source>
        <translation>Add watch</translation>
    </message>
    <message id="34190">
        <source>Application instruction</source>
        <translation>Application instruction</translation>
    </message>
    <message id="34191">
        <source>&amp;Application instruction:</source>
        <translation>&amp;Application instruction:</translation>
    </message>
    <message id="34192">
        <source>Operand &amp;1:</source>
        <translation>Operand &amp;1:</translation>
    </message>
    <message id="34193">
        <source>Operand &amp;2:</source>
        <translation>Operand &amp;2:</translation>
    </message>
    <message id="60000">
        <source>Go to line</source>
        <translation>Go to line</translation>
    </message>
    <message id="60001">
        <source>Line number (0 - %1):</source>
        <translation>Line number (0 - %1):</translation>
    </message>
    <message id="60002">
        <source> (%1 words; the program area holds %2 words)</source>
        <translation> (%1 words; the program area holds %2 words)</translation>
    </message>
    <message id="60200">
        <source>The library is already in this folder: nothing was exported.</source>
        <translation>The library is already in this folder: nothing was exported.</translation>
    </message>
    <message id="60205">
        <source>%1: the program is too long: %2 lines of code with this POU (%3 its own), at most %4 lines allowed.</source>
        <translation>%1: the program is too long: %2 lines of code with this POU (%3 its own), at most %4 lines allowed.</translation>
    </message>
    <message id="60202">
        <source>Line %1: %2
%3 variables before it were taken (%4 already present were skipped); line %1 and the lines after it were not.</source>
        <translation>Line %1: %2
%3 variables before it were taken (%4 already present were skipped); line %1 and the lines after it were not.</translation>
    </message>
    <message id="60203">
        <source>Reading the variable file %1...</source>
        <translation>Reading the variable file %1...</translation>
    </message>
    <message id="60204">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="60201">
        <source>The POU name "%1" in %2 is refused: %3
Nothing was imported.</source>
        <translation>The POU name "%1" in %2 is refused: %3
Nothing was imported.</translation>
    </message>
    <message id="60400">
        <source>The drive did not confirm the step (%1) and did not do it: task %2 is still at PC %3, %4.</source>
        <translation>The drive did not confirm the step (%1) and did not do it: task %2 is still at PC %3, %4.</translation>
    </message>
    <message id="60401">
        <source>The drive did not confirm the step (%1), but did it: task %2 is now at PC %3, %4.</source>
        <translation>The drive did not confirm the step (%1), but did it: task %2 is now at PC %3, %4.</translation>
    </message>
    <message id="60402">
        <source>The drive did not confirm the step (%1) and does not answer now: whether task %2 stepped is not known.</source>
        <translation>The drive did not confirm the step (%1) and does not answer now: whether task %2 stepped is not known.</translation>
    </message>
    <message id="60403">
        <source>held</source>
        <translation>held</translation>
    </message>
    <message id="60404">
        <source>not held</source>
        <translation>not held</translation>
    </message>
    <message id="60405">
        <source>Task %1 stepped to PC %2, which is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</source>
        <translation>Task %1 stepped to PC %2, which is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</translation>
    </message>
    <message id="60420">
        <source>%1 is outside %2, which holds %3 to %4.</source>
        <translation>%1 is outside %2, which holds %3 to %4.</translation>
    </message>
    <message id="60421">
        <source>Only a row of one raw word can be set (this row has %1).</source>
        <translation>Only a row of one raw word can be set (this row has %1).</translation>
    </message>
    <message id="60422">
        <source>%1 is no raw word: type four hexadecimal digits, 0000 to FFFF.</source>
        <translation>%1 is no raw word: type four hexadecimal digits, 0000 to FFFF.</translation>
    </message>
    <message id="60423">
        <source>%1 is no INT value: type a whole number from %2 to %3, or 0x and one to %4 hexadecimal digits.</source>
        <translation>%1 is no INT value: type a whole number from %2 to %3, or 0x and one to %4 hexadecimal digits.</translation>
    </message>
    <message id="60424">
        <source>%1 is no DINT value: type a whole number from %2 to %3, or 0x and one to %4 hexadecimal digits.</source>
        <translation>%1 is no DINT value: type a whole number from %2 to %3, or 0x and one to %4 hexadecimal digits.</translation>
    </message>
    <message id="60425">
        <source>%1 is no REAL48 value: type 0 or a number from %2 to %3 in size, such as 2.5 or -1E3.</source>
        <translation>%1 is no REAL48 value: type 0 or a number from %2 to %3 in size, such as 2.5 or -1E3.</translation>
    </message>
    <message id="60426">
        <source>A row of type %1 cannot be set.</source>
        <translation>A row of type %1 cannot be set.</translation>
    </message>
    <message id="60427">
        <source>%1 rows cannot be added at once: the count must be 0 to %2.</source>
        <translation>%1 rows cannot be added at once: the count must be 0 to %2.</translation>
    </message>
    <message id="60430">
        <source>Words %1 to %2 are beyond the %3 words of area %4 of the drive.</source>
        <translation>Words %1 to %2 are beyond the %3 words of area %4 of the drive.</translation>
    </message>
    <message id="60440">
        <source>The servo of axis %1 could not be switched off (%2)!</source>
        <translation>The servo of axis %1 could not be switched off (%2)!</translation>
    </message>
    <message id="60441">
        <source>Keep the panel open and try again?</source>
        <translation>Keep the panel open and try again?</translation>
    </message>
    <message id="60460">
        <source>The drive stopped answering (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>The drive stopped answering (%1). Movik is offline; the values shown are the last ones read, not current.</translation>
    </message>
    <message id="60461">
        <source>the port failed</source>
        <translation>the port failed</translation>
    </message>
    <message id="60462">
        <source>The drive stopped answering during the download (%1). Movik is offline.</source>
        <translation>The drive stopped answering during the download (%1). Movik is offline.</translation>
    </message>
    <message id="60463">
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message id="60464">
        <source>Not current: the drive is offline.</source>
        <translation>Not current: the drive is offline.</translation>
    </message>
    <message id="60470">
        <source>No drive answers as station %1 on %2. The drive found there answers as station %3.
Use station %3?</source>
        <translation>No drive answers as station %1 on %2. The drive found there answers as station %3.
Use station %3?</translation>
    </message>
    <message id="60471">
        <source>(%1 does not exist)</source>
        <translation>(%1 does not exist)</translation>
    </message>
    <message id="60472">
        <source>The path %1 of COM%2 does not exist. Keep it anyway?</source>
        <translation>The path %1 of COM%2 does not exist. Keep it anyway?</translation>
    </message>
    <message id="60480">
        <source>Offline: the drive stopped answering</source>
        <translation>Offline: the drive stopped answering</translation>
    </message>
    <message id="60481">
        <source>The drive refused a request (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>The drive refused a request (%1). Movik is offline; the values shown are the last ones read, not current.</translation>
    </message>
    <message id="60482">
        <source>Offline: the drive refused a request</source>
        <translation>Offline: the drive refused a request</translation>
    </message>
    <message id="60483">
        <source>The port failed (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>The port failed (%1). Movik is offline; the values shown are the last ones read, not current.</translation>
    </message>
    <message id="60484">
        <source>Offline: the port failed</source>
        <translation>Offline: the port failed</translation>
    </message>
    <message id="60485">
        <source>Going online: %1, station %2...</source>
        <translation>Going online: %1, station %2...</translation>
    </message>
    <message id="62500">
        <source>No drive answers as station %1 on %2. A drive was found on %3 as station %4.
Use it?</source>
        <translation>No drive answers as station %1 on %2. A drive was found on %3 as station %4.
Use it?</translation>
    </message>
    <message id="62501">
        <source>The drive stopped answering during the download: %1</source>
        <translation>The drive stopped answering during the download: %1</translation>
    </message>
    <message id="62502">
        <source>The PC %1 of task %2 is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</source>
        <translation>The PC %1 of task %2 is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</translation>
    </message>
    <message id="60580">
        <source>%1 is no BOOL value: type TRUE or FALSE (ON or OFF, 1 or 0).</source>
        <translation>%1 is no BOOL value: type TRUE or FALSE (ON or OFF, 1 or 0).</translation>
    </message>
    <message id="60581">
        <source>%1 is the contact of a timer or counter, which the drive sets itself.</source>
        <translation>%1 is the contact of a timer or counter, which the drive sets itself.</translation>
    </message>
    <message id="60582">
        <source>%1 was written into %2, but could not be read back (%3).</source>
        <translation>%1 was written into %2, but could not be read back (%3).</translation>
    </message>
    <message id="60583">
        <source>%1 was not taken by %2: the drive holds %3.</source>
        <translation>%1 was not taken by %2: the drive holds %3.</translation>
    </message>
    <message id="60584">
        <source>%1 is no value of %2 words: type a whole number from %3 to %4, or 0x and up to %5 hexadecimal digits.</source>
        <translation>%1 is no value of %2 words: type a whole number from %3 to %4, or 0x and up to %5 hexadecimal digits.</translation>
    </message>
    <message id="60585">
        <source>The servo of axis %1 could not be switched on (%2)!</source>
        <translation>The servo of axis %1 could not be switched on (%2)!</translation>
    </message>
    <message id="60586">
        <source>Axis %1: %2</source>
        <translation>Axis %1: %2</translation>
    </message>
    <message id="60587">
        <source>Teaching point %1 of axis %2 failed (%3)!</source>
        <translation>Teaching point %1 of axis %2 failed (%3)!</translation>
    </message>
    <message id="60588">
        <source>The teach command %1 is still on in the drive.</source>
        <translation>The teach command %1 is still on in the drive.</translation>
    </message>
    <message id="60589">
        <source>The drive's state could not be read back (%1).</source>
        <translation>The drive's state could not be read back (%1).</translation>
    </message>
    <message id="60590">
        <source>Starting the positioning test of axis %1 failed (%2)!</source>
        <translation>Starting the positioning test of axis %1 failed (%2)!</translation>
    </message>
    <message id="60591">
        <source>Stopping the positioning test of axis %1 failed (%2)!</source>
        <translation>Stopping the positioning test of axis %1 failed (%2)!</translation>
    </message>
    <message id="60592">
        <source>The jog of axis %1 could not be started (%2)!</source>
        <translation>The jog of axis %1 could not be started (%2)!</translation>
    </message>
    <message id="60593">
        <source>The direction of axis %1 could not be set (%2)!</source>
        <translation>The direction of axis %1 could not be set (%2)!</translation>
    </message>
    <message id="60600">
        <source>The memory partition cannot change while the drive runs the program: stop it first.</source>
        <translation>The memory partition cannot change while the drive runs the program: stop it first.</translation>
    </message>
    <message id="60601">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="60602">
        <source>Companion programs</source>
        <translation>Companion programs</translation>
    </message>
    <message id="60603">
        <source>Drive configuration tool:</source>
        <translation>Drive configuration tool:</translation>
    </message>
    <message id="60604">
        <source>Operator-panel editor:</source>
        <translation>Operator-panel editor:</translation>
    </message>
    <message id="60605">
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
    <message id="136">
        <source>Class</source>
        <translation>Class</translation>
    </message>
    <message id="138">
        <source>Data type</source>
        <translation>Data type</translation>
    </message>
    <message id="139">
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message id="140">
        <source>Retentive</source>
        <translation>Retentive</translation>
    </message>
    <message id="141">
        <source>Initial value</source>
        <translation>Initial value</translation>
    </message>
    <message id="142">
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
    <message id="174">
        <source>System</source>
        <translation>System</translation>
    </message>
    <message id="442">
        <source>References</source>
        <translation>References</translation>
    </message>
    <message id="32864">
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message id="32865">
        <source>LDI</source>
        <translation>LDI</translation>
    </message>
    <message id="32866">
        <source>LDP</source>
        <translation>LDP</translation>
    </message>
    <message id="32867">
        <source>LDF</source>
        <translation>LDF</translation>
    </message>
    <message id="32868">
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message id="33024">
        <source>OUTI</source>
        <translation>OUTI</translation>
    </message>
    <message id="32975">
        <source>Horizontal line</source>
        <translation>Horizontal line</translation>
    </message>
    <message id="32976">
        <source>Vertical line</source>
        <translation>Vertical line</translation>
    </message>
    <message id="32977">
        <source>Vertical line, cursor down</source>
        <translation>Vertical line, cursor down</translation>
    </message>
    <message id="32902">
        <source>Delete vertical line</source>
        <translation>Delete vertical line</translation>
    </message>
    <message id="32873">
        <source>Delete vertical line, cursor down</source>
        <translation>Delete vertical line, cursor down</translation>
    </message>
    <message id="33006">
        <source>INV</source>
        <translation>INV</translation>
    </message>
    <message id="33012">
        <source>NP</source>
        <translation>NP</translation>
    </message>
    <message id="33014">
        <source>PN</source>
        <translation>PN</translation>
    </message>
    <message id="33020">
        <source>&amp;App(Ctrl+1)</source>
        <translation>&amp;App(Ctrl+1)</translation>
    </message>
    <message id="33397">
        <source>&amp;Jump(Ctrl+2)</source>
        <translation>&amp;Jump(Ctrl+2)</translation>
    </message>
    <message id="33399">
        <source>&amp;Macro(Ctrl+3)</source>
        <translation>&amp;Macro(Ctrl+3)</translation>
    </message>
    <message id="33400">
        <source>&amp;Trigger(Ctrl+4)</source>
        <translation>&amp;Trigger(Ctrl+4)</translation>
    </message>
    <message id="33443">
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message id="33444">
        <source>LDI</source>
        <translation>LDI</translation>
    </message>
    <message id="33445">
        <source>LDP</source>
        <translation>LDP</translation>
    </message>
    <message id="33446">
        <source>LDF</source>
        <translation>LDF</translation>
    </message>
    <message id="57643">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="57644">
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message id="57635">
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message id="57634">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="57637">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="32925">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="32898">
        <source>Insert row</source>
        <translation>Insert row</translation>
    </message>
    <message id="32900">
        <source>Delete row</source>
        <translation>Delete row</translation>
    </message>
    <message id="32929">
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message id="33414">
        <source>Edit device comment</source>
        <translation>Edit device comment</translation>
    </message>
    <message id="32907">
        <source>Edit network comment</source>
        <translation>Edit network comment</translation>
    </message>
    <message id="32906">
        <source>Edit row comment</source>
        <translation>Edit row comment</translation>
    </message>
    <message id="33702">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="33682">
        <source>Replace library name</source>
        <translation>Replace library name</translation>
    </message>
    <message id="32986">
        <source>Compile ladder</source>
        <translation>Compile ladder</translation>
    </message>
    <message id="32989">
        <source>P_MACRO</source>
        <translation>P_MACRO</translation>
    </message>
    <message id="32917">
        <source>Show comments</source>
        <translation>Show comments</translation>
    </message>
    <message id="33418">
        <source>Show symbols</source>
        <translation>Show symbols</translation>
    </message>
    <message id="33419">
        <source>Show symbols and addresses</source>
        <translation>Show symbols and addresses</translation>
    </message>
    <message id="336">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="32919">
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message id="32920">
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message id="33767">
        <source>Show more detail of macros and API references</source>
        <translation>Show more detail of macros and API references</translation>
    </message>
    <message id="33768">
        <source>Show less detail of macros and API references</source>
        <translation>Show less detail of macros and API references</translation>
    </message>
    <message id="33568">
        <source>Set ON</source>
        <translation>Set ON</translation>
    </message>
    <message id="33569">
        <source>Set OFF</source>
        <translation>Set OFF</translation>
    </message>
    <message id="33650">
        <source>Rising edge</source>
        <translation>Rising edge</translation>
    </message>
    <message id="33652">
        <source>Falling edge</source>
        <translation>Falling edge</translation>
    </message>
    <message id="33705">
        <source>Add to watch</source>
        <translation>Add to watch</translation>
    </message>
    <message id="33655">
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message id="33657">
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message id="33660">
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message id="33661">
        <source>Release all (X0.0~X0.5),(X1.0~X1.5),(X2.0~X2.5)</source>
        <translation>Release all (X0.0~X0.5),(X1.0~X1.5),(X2.0~X2.5)</translation>
    </message>
    <message id="33519">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="32798">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="32807">
        <source>New device...</source>
        <translation>New device...</translation>
    </message>
    <message id="32810">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33047">
        <source>Set cycle time</source>
        <translation>Set cycle time</translation>
    </message>
    <message id="33088">
        <source>&amp;Ladder</source>
        <translation>&amp;Ladder</translation>
    </message>
    <message id="33089">
        <source>MSM</source>
        <translation>MSM</translation>
    </message>
    <message id="33143">
        <source>&amp;Compile</source>
        <translation>&amp;Compile</translation>
    </message>
    <message id="33251">
        <source>Change to cyclic task</source>
        <translation>Change to cyclic task</translation>
    </message>
    <message id="33255">
        <source>Time-out handling</source>
        <translation>Time-out handling</translation>
    </message>
    <message id="33259">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33261">
        <source>Import MSM</source>
        <translation>Import MSM</translation>
    </message>
    <message id="33262">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="33324">
        <source>I/O refresh</source>
        <translation>I/O refresh</translation>
    </message>
    <message id="33334">
        <source>Program configuration</source>
        <translation>Program configuration</translation>
    </message>
    <message id="33362">
        <source>Export POUs</source>
        <translation>Export POUs</translation>
    </message>
    <message id="33365">
        <source>Import POUs</source>
        <translation>Import POUs</translation>
    </message>
    <message id="33423">
        <source>Path</source>
        <translation>Path</translation>
    </message>
    <message id="33424">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="33427">
        <source>Show path</source>
        <translation>Show path</translation>
    </message>
    <message id="33429">
        <source>MSM</source>
        <translation>MSM</translation>
    </message>
    <message id="33433">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="33604">
        <source>Reset maximum scan time</source>
        <translation>Reset maximum scan time</translation>
    </message>
    <message id="33605">
        <source>Reset maximum scan time</source>
        <translation>Reset maximum scan time</translation>
    </message>
    <message id="33606">
        <source>Reset maximum scan time</source>
        <translation>Reset maximum scan time</translation>
    </message>
    <message id="33607">
        <source>Reset maximum scan time</source>
        <translation>Reset maximum scan time</translation>
    </message>
    <message id="33608">
        <source>Reset maximum scan time</source>
        <translation>Reset maximum scan time</translation>
    </message>
    <message id="33633">
        <source>Rescan TWXNET</source>
        <translation>Rescan TWXNET</translation>
    </message>
    <message id="33634">
        <source>Start TWXNET</source>
        <translation>Start TWXNET</translation>
    </message>
    <message id="33639">
        <source>Save TWXNET environment again</source>
        <translation>Save TWXNET environment again</translation>
    </message>
    <message id="33760">
        <source>Mount/unmount</source>
        <translation>Mount/unmount</translation>
    </message>
    <message id="33839">
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message id="33851">
        <source>New function table</source>
        <translation>New function table</translation>
    </message>
    <message id="33853">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33857">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="33860">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="33861">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33863">
        <source>New action table</source>
        <translation>New action table</translation>
    </message>
    <message id="33865">
        <source>Sort</source>
        <translation>Sort</translation>
    </message>
    <message id="33870">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="33917">
        <source>New PR table</source>
        <translation>New PR table</translation>
    </message>
    <message id="33928">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33931">
        <source>Watch</source>
        <translation>Watch</translation>
    </message>
    <message id="33945">
        <source>Open folder in file manager</source>
        <translation>Open folder in file manager</translation>
    </message>
    <message id="33962">
        <source>Parameter names</source>
        <translation>Parameter names</translation>
    </message>
    <message id="33490">
        <source>New folder</source>
        <translation>New folder</translation>
    </message>
    <message id="33491">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33495">
        <source>MSM</source>
        <translation>MSM</translation>
    </message>
    <message id="33497">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="33498">
        <source>New library</source>
        <translation>New library</translation>
    </message>
    <message id="33500">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33503">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="33506">
        <source>Import library</source>
        <translation>Import library</translation>
    </message>
    <message id="33514">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="33515">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33524">
        <source>Save all libraries</source>
        <translation>Save all libraries</translation>
    </message>
    <message id="33526">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="33528">
        <source>Import into system</source>
        <translation>Import into system</translation>
    </message>
    <message id="33530">
        <source>Import into system</source>
        <translation>Import into system</translation>
    </message>
    <message id="33533">
        <source>System libraries</source>
        <translation>System libraries</translation>
    </message>
    <message id="33537">
        <source>Import into system</source>
        <translation>Import into system</translation>
    </message>
    <message id="33571">
        <source>Open the folder of the API help pages (put API.htm there)</source>
        <translation>Open the folder of the API help pages (put API.htm there)</translation>
    </message>
    <message id="33573">
        <source>Open library folder</source>
        <translation>Open library folder</translation>
    </message>
    <message id="33585">
        <source>Import into project</source>
        <translation>Import into project</translation>
    </message>
    <message id="33612">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="33614">
        <source>Help document</source>
        <translation>Help document</translation>
    </message>
    <message id="33623">
        <source>Macro mode</source>
        <translation>Macro mode</translation>
    </message>
    <message id="33680">
        <source>Set library path</source>
        <translation>Set library path</translation>
    </message>
    <message id="33717">
        <source>Remove every * in the project (the build then uses the system's library version)</source>
        <translation>Remove every * in the project (the build then uses the system's library version)</translation>
    </message>
    <message id="33756">
        <source>Launch mode</source>
        <translation>Launch mode</translation>
    </message>
    <message id="33770">
        <source>Readable in user mode</source>
        <translation>Readable in user mode</translation>
    </message>
    <message id="33868">
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message id="33942">
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message id="33980">
        <source>Show modification dates</source>
        <translation>Show modification dates</translation>
    </message>
    <message id="33982">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="32834">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="32836">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="32838">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="33041">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33216">
        <source>Watch</source>
        <translation>Watch</translation>
    </message>
    <message id="33272">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="33273">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="33439">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="33440">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="33591">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="33599">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="33626">
        <source>Auto variables to fixed addresses</source>
        <translation>Auto variables to fixed addresses</translation>
    </message>
    <message id="33628">
        <source>Fixed addresses to Auto variables</source>
        <translation>Fixed addresses to Auto variables</translation>
    </message>
    <message id="33712">
        <source>Copy text</source>
        <translation>Copy text</translation>
    </message>
    <message id="33951">
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message id="33953">
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message id="33641">
        <source>Open configuration file</source>
        <translation>Open configuration file</translation>
    </message>
    <message id="33643">
        <source>Read configuration</source>
        <translation>Read configuration</translation>
    </message>
    <message id="33644">
        <source>Write configuration</source>
        <translation>Write configuration</translation>
    </message>
    <message id="33642">
        <source>Save configuration file</source>
        <translation>Save configuration file</translation>
    </message>
    <message id="61000">
        <source>New POU</source>
        <translation>New POU</translation>
    </message>
    <message id="61001">
        <source>Replace library name in project</source>
        <translation>Replace library name in project</translation>
    </message>
    <message id="61002">
        <source>Force</source>
        <translation>Force</translation>
    </message>
    <message id="33509">
        <source>Switch to edit mode</source>
        <translation>Switch to edit mode</translation>
    </message>
    <message id="61003">
        <source>Ladder Macro(Ctrl+3)</source>
        <translation>Ladder Macro(Ctrl+3)</translation>
    </message>
    <message id="61004">
        <source>Ladder Trigger(Ctrl+4)</source>
        <translation>Ladder Trigger(Ctrl+4)</translation>
    </message>
    <message id="61005">
        <source>Delete the selected items?</source>
        <translation>Delete the selected items?</translation>
    </message>
    <message id="61006">
        <source>Export Symbol</source>
        <translation>Export Symbol</translation>
    </message>
    <message id="61007">
        <source>Export Symbol File</source>
        <translation>Export Symbol File</translation>
    </message>
    <message id="61008">
        <source>Import Symbol</source>
        <translation>Import Symbol</translation>
    </message>
    <message id="61009">
        <source>Import Symbol File</source>
        <translation>Import Symbol File</translation>
    </message>
    <message id="61010">
        <source>Symbol table</source>
        <translation>Symbol table</translation>
    </message>
    <message id="61011">
        <source>Variable definition table</source>
        <translation>Variable definition table</translation>
    </message>
    <message id="61012">
        <source>Close the dialog automatically</source>
        <translation>Close the dialog automatically</translation>
    </message>
    <message id="61013">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="61014">
        <source>Pointer type:</source>
        <translation>Pointer type:</translation>
    </message>
    <message id="61015">
        <source>Address:</source>
        <translation>Address:</translation>
    </message>
    <message id="61016">
        <source>Initial value:</source>
        <translation>Initial value:</translation>
    </message>
    <message id="61017">
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message id="61018">
        <source>Type:</source>
        <translation>Type:</translation>
    </message>
    <message id="61019">
        <source>Declaration:</source>
        <translation>Declaration:</translation>
    </message>
    <message id="61020">
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message id="61021">
        <source>Symbol address</source>
        <translation>Symbol address</translation>
    </message>
    <message id="61022">
        <source>Device:</source>
        <translation>Device:</translation>
    </message>
    <message id="61023">
        <source>Word:</source>
        <translation>Word:</translation>
    </message>
    <message id="61024">
        <source>Bit:</source>
        <translation>Bit:</translation>
    </message>
    <message id="61025">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="61026">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="61027">
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message id="61028">
        <source>Array initial values</source>
        <translation>Array initial values</translation>
    </message>
    <message id="61029">
        <source>Array data type</source>
        <translation>Array data type</translation>
    </message>
    <message id="61030">
        <source>Class Attribute</source>
        <translation>Class Attribute</translation>
    </message>
    <message id="61031">
        <source>Object initial values</source>
        <translation>Object initial values</translation>
    </message>
    <message id="61032">
        <source>Data type</source>
        <translation>Data type</translation>
    </message>
    <message id="61033">
        <source>Object</source>
        <translation>Object</translation>
    </message>
    <message id="61034">
        <source>Array size:</source>
        <translation>Array size:</translation>
    </message>
    <message id="61035">
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message id="61036">
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message id="61037">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="61038">
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message id="61039">
        <source>Address:</source>
        <translation>Address:</translation>
    </message>
    <message id="61040">
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message id="61041">
        <source>Global</source>
        <translation>Global</translation>
    </message>
    <message id="61042">
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message id="61043">
        <source>C0~C127: up counters,
C128~C255: down counters</source>
        <translation>C0~C127: up counters,
C128~C255: down counters</translation>
    </message>
    <message id="61044">
        <source>Device comment</source>
        <translation>Device comment</translation>
    </message>
    <message id="61045">
        <source>Device name:</source>
        <translation>Device name:</translation>
    </message>
    <message id="61046">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="61047">
        <source>Label name:</source>
        <translation>Label name:</translation>
    </message>
    <message id="61048">
        <source>Condition:</source>
        <translation>Condition:</translation>
    </message>
    <message id="61049">
        <source>MSMs - create a new MSM or select an existing one</source>
        <translation>MSMs - create a new MSM or select an existing one</translation>
    </message>
    <message id="61050">
        <source>Create a new MSM</source>
        <translation>Create a new MSM</translation>
    </message>
    <message id="61051">
        <source>Name:(&amp;Q)</source>
        <translation>Name:(&amp;Q)</translation>
    </message>
    <message id="61052">
        <source>Comment:(&amp;A)</source>
        <translation>Comment:(&amp;A)</translation>
    </message>
    <message id="61053">
        <source>Create and select</source>
        <translation>Create and select</translation>
    </message>
    <message id="61054">
        <source>Select condition(&amp;S)</source>
        <translation>Select condition(&amp;S)</translation>
    </message>
    <message id="61055">
        <source>Select an existing MSM(&amp;Z)</source>
        <translation>Select an existing MSM(&amp;Z)</translation>
    </message>
    <message id="61056">
        <source>This command cannot be used here!!</source>
        <translation>This command cannot be used here!!</translation>
    </message>
    <message id="61057">
        <source>Input error!!</source>
        <translation>Input error!!</translation>
    </message>
    <message id="61058">
        <source>Wrong input position!</source>
        <translation>Wrong input position!</translation>
    </message>
    <message id="61059">
        <source>P input error

P used too often or twice</source>
        <translation>P input error

P used too often or twice</translation>
    </message>
    <message id="61060">
        <source>I input error

I used too often or twice</source>
        <translation>I input error

I used too often or twice</translation>
    </message>
    <message id="61061">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>Rows %1 ~ %2 form a wrong diagram</translation>
    </message>
    <message id="61062">
        <source>Inserting a device command is not allowed!!</source>
        <translation>Inserting a device command is not allowed!!</translation>
    </message>
    <message id="61063">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>Rows %1 ~ %2 form a wrong diagram</translation>
    </message>
    <message id="61064">
        <source>Setting error!!</source>
        <translation>Setting error!!</translation>
    </message>
    <message id="61065">
        <source>Deleting is not allowed</source>
        <translation>Deleting is not allowed</translation>
    </message>
    <message id="61066">
        <source>Enter command:</source>
        <translation>Enter command:</translation>
    </message>
    <message id="61067">
        <source>Enter comment:</source>
        <translation>Enter comment:</translation>
    </message>
    <message id="61068">
        <source>This model does not support this command, or the command is wrong!!</source>
        <translation>This model does not support this command, or the command is wrong!!</translation>
    </message>
    <message id="61069">
        <source>Edit comment</source>
        <translation>Edit comment</translation>
    </message>
    <message id="61070">
        <source>Operand 1:</source>
        <translation>Operand 1:</translation>
    </message>
    <message id="61071">
        <source>Operand 2:</source>
        <translation>Operand 2:</translation>
    </message>
    <message id="61072">
        <source>Insert command</source>
        <translation>Insert command</translation>
    </message>
    <message id="33616">
        <source>Greater than</source>
        <translation>Greater than</translation>
    </message>
    <message id="33617">
        <source>Less than</source>
        <translation>Less than</translation>
    </message>
    <message id="33618">
        <source>Equal to</source>
        <translation>Equal to</translation>
    </message>
    <message id="33619">
        <source>Not equal to</source>
        <translation>Not equal to</translation>
    </message>
    <message id="33620">
        <source>Greater than or equal to</source>
        <translation>Greater than or equal to</translation>
    </message>
    <message id="33621">
        <source>Less than or equal to</source>
        <translation>Less than or equal to</translation>
    </message>
    <message id="32826">
        <source>Format by instruction position</source>
        <translation>Format by instruction position</translation>
    </message>
    <message id="32827">
        <source>Format by operand position</source>
        <translation>Format by operand position</translation>
    </message>
    <message id="32828">
        <source>Format with least space</source>
        <translation>Format with least space</translation>
    </message>
    <message id="33873">
        <source>Go to definition</source>
        <translation>Go to definition</translation>
    </message>
    <message id="33946">
        <source>Find/Replace</source>
        <translation>Find/Replace</translation>
    </message>
    <message id="33956">
        <source>Stop at breakpoint</source>
        <translation>Stop at breakpoint</translation>
    </message>
    <message id="61073">
        <source>Find what:</source>
        <translation>Find what:</translation>
    </message>
    <message id="61074">
        <source>Replace with:</source>
        <translation>Replace with:</translation>
    </message>
    <message id="61075">
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message id="61076">
        <source>Replace all</source>
        <translation>Replace all</translation>
    </message>
    <message id="61077">
        <source>Find next</source>
        <translation>Find next</translation>
    </message>
    <message id="61078">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="61079">
        <source>Match case</source>
        <translation>Match case</translation>
    </message>
    <message id="61080">
        <source>Words</source>
        <translation>Words</translation>
    </message>
    <message id="61081">
        <source>Length:</source>
        <translation>Length:</translation>
    </message>
    <message id="61082">
        <source>Count:</source>
        <translation>Count:</translation>
    </message>
    <message id="61083">
        <source>Address is error!</source>
        <translation>Address is error!</translation>
    </message>
    <message id="61084">
        <source>Address is overflow!</source>
        <translation>Address is overflow!</translation>
    </message>
    <message id="61085">
        <source>Location</source>
        <translation>Location</translation>
    </message>
    <message id="61086">
        <source>Copy location</source>
        <translation>Copy location</translation>
    </message>
    <message id="61087">
        <source>Copy selection</source>
        <translation>Copy selection</translation>
    </message>
    <message id="61088">
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message id="61089">
        <source>Read Regs Err: </source>
        <translation>Read Regs Err: </translation>
    </message>
    <message id="61090">
        <source>New Value Error: </source>
        <translation>New Value Error: </translation>
    </message>
    <message id="61091">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="61092">
        <source>Run condition(&amp;E)</source>
        <translation>Run condition(&amp;E)</translation>
    </message>
    <message id="61093">
        <source>Select task(&amp;W)</source>
        <translation>Select task(&amp;W)</translation>
    </message>
    <message id="61094">
        <source>Object:</source>
        <translation>Object:</translation>
    </message>
    <message id="61095">
        <source>Select or create the POU to trigger</source>
        <translation>Select or create the POU to trigger</translation>
    </message>
    <message id="61096">
        <source>Create a new POU to trigger</source>
        <translation>Create a new POU to trigger</translation>
    </message>
    <message id="61097">
        <source>Ladder</source>
        <translation>Ladder</translation>
    </message>
    <message id="61098">
        <source>Create and select</source>
        <translation>Create and select</translation>
    </message>
    <message id="61099">
        <source>Name(&amp;Q)</source>
        <translation>Name(&amp;Q)</translation>
    </message>
    <message id="61100">
        <source>Comment(&amp;A)</source>
        <translation>Comment(&amp;A)</translation>
    </message>
    <message id="61101">
        <source>POU type:</source>
        <translation>POU type:</translation>
    </message>
    <message id="61102">
        <source>Select an existing POU to trigger(&amp;Z)</source>
        <translation>Select an existing POU to trigger(&amp;Z)</translation>
    </message>
    <message id="61103">
        <source>Select condition(&amp;E)</source>
        <translation>Select condition(&amp;E)</translation>
    </message>
    <message id="61104">
        <source>Change library name</source>
        <translation>Change library name</translation>
    </message>
    <message id="61105">
        <source>Entering a device comment is not allowed!</source>
        <translation>Entering a device comment is not allowed!</translation>
    </message>
    <message id="61106">
        <source>Enter library name</source>
        <translation>Enter library name</translation>
    </message>
    <message id="61107">
        <source>Library name:</source>
        <translation>Library name:</translation>
    </message>
    <message id="61108">
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message id="61109">
        <source>Enter folder name</source>
        <translation>Enter folder name</translation>
    </message>
    <message id="61110">
        <source>Folder name:</source>
        <translation>Folder name:</translation>
    </message>
    <message id="61111">
        <source>Enter instruction name</source>
        <translation>Enter instruction name</translation>
    </message>
    <message id="61112">
        <source>Instruction name:</source>
        <translation>Instruction name:</translation>
    </message>
    <message id="61113">
        <source>Description:</source>
        <translation>Description:</translation>
    </message>
    <message id="61114">
        <source>Save library</source>
        <translation>Save library</translation>
    </message>
    <message id="61115">
        <source>Set password:</source>
        <translation>Set password:</translation>
    </message>
    <message id="61116">
        <source>Confirm password:</source>
        <translation>Confirm password:</translation>
    </message>
    <message id="61117">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="61118">
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message id="61119">
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message id="61120">
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message id="61121">
        <source>File to unlock:</source>
        <translation>File to unlock:</translation>
    </message>
    <message id="61122">
        <source>(4~8 characters)</source>
        <translation>(4~8 characters)</translation>
    </message>
    <message id="61123">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="61124">
        <source>Select library path</source>
        <translation>Select library path</translation>
    </message>
    <message id="61125">
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message id="61126">
        <source>Please choose a folder.</source>
        <translation>Please choose a folder.</translation>
    </message>
    <message id="61127">
        <source>File name:</source>
        <translation>File name:</translation>
    </message>
    <message id="61128">
        <source>Drive/path</source>
        <translation>Drive/path</translation>
    </message>
    <message id="61129">
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message id="61130">
        <source>Confirm:</source>
        <translation>Confirm:</translation>
    </message>
    <message id="61131">
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message id="61132">
        <source>POU comment</source>
        <translation>POU comment</translation>
    </message>
    <message id="61133">
        <source>POU name:</source>
        <translation>POU name:</translation>
    </message>
    <message id="61134">
        <source>Description:</source>
        <translation>Description:</translation>
    </message>
    <message id="61135">
        <source>Enter function table name</source>
        <translation>Enter function table name</translation>
    </message>
    <message id="61136">
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
    <message id="61137">
        <source>Allocate</source>
        <translation>Allocate</translation>
    </message>
    <message id="61138">
        <source>Table size:</source>
        <translation>Table size:</translation>
    </message>
    <message id="61139">
        <source>PR program settings</source>
        <translation>PR program settings</translation>
    </message>
    <message id="61140">
        <source>PR table variable name:</source>
        <translation>PR table variable name:</translation>
    </message>
    <message id="61141">
        <source>PR object name:</source>
        <translation>PR object name:</translation>
    </message>
    <message id="61142">
        <source>Function table:</source>
        <translation>Function table:</translation>
    </message>
    <message id="61143">
        <source>Number of PR programs:</source>
        <translation>Number of PR programs:</translation>
    </message>
    <message id="61144">
        <source>Number of PR parameters:</source>
        <translation>Number of PR parameters:</translation>
    </message>
    <message id="61145">
        <source>PR POU to trigger:</source>
        <translation>PR POU to trigger:</translation>
    </message>
    <message id="61146">
        <source>PR index variable:</source>
        <translation>PR index variable:</translation>
    </message>
    <message id="61147">
        <source>Parameter row</source>
        <translation>Parameter row</translation>
    </message>
    <message id="61148">
        <source>Format: Para1,Para2,Para3</source>
        <translation>Format: Para1,Para2,Para3</translation>
    </message>
    <message id="61149">
        <source>System POU</source>
        <translation>System POU</translation>
    </message>
    <message id="61150">
        <source>User POU</source>
        <translation>User POU</translation>
    </message>
    <message id="61151">
        <source>Lib-</source>
        <translation>Lib-</translation>
    </message>
    <message id="61152">
        <source>Enter the new name:</source>
        <translation>Enter the new name:</translation>
    </message>
    <message id="61153">
        <source>Enter name and description</source>
        <translation>Enter name and description</translation>
    </message>
    <message id="61154">
        <source>Select device</source>
        <translation>Select device</translation>
    </message>
    <message id="61155">
        <source>Device type</source>
        <translation>Device type</translation>
    </message>
    <message id="61156">
        <source>Device name</source>
        <translation>Device name</translation>
    </message>
    <message id="61157">
        <source>Programs of the tasks</source>
        <translation>Programs of the tasks</translation>
    </message>
    <message id="61158">
        <source>Task</source>
        <translation>Task</translation>
    </message>
    <message id="61159">
        <source>Program list</source>
        <translation>Program list</translation>
    </message>
    <message id="61160">
        <source>Instructions</source>
        <translation>Instructions</translation>
    </message>
    <message id="61161">
        <source>Ok to delete the item?</source>
        <translation>Ok to delete the item?</translation>
    </message>
    <message id="33357">
        <source>Import into project</source>
        <translation>Import into project</translation>
    </message>
    <message id="33360">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="61162">
        <source>Data exchange</source>
        <translation>Data exchange</translation>
    </message>
    <message id="61163">
        <source>Open Data exchange file</source>
        <translation>Open Data exchange file</translation>
    </message>
    <message id="61164">
        <source>DataExchange (*.zq2)</source>
        <translation>DataExchange (*.zq2)</translation>
    </message>
    <message id="61165">
        <source>Exchange file</source>
        <translation>Exchange file</translation>
    </message>
    <message id="61166">
        <source>Compile...</source>
        <translation>Compile...</translation>
    </message>
    <message id="61167">
        <source>Compile...FAIL!</source>
        <translation>Compile...FAIL!</translation>
    </message>
    <message id="61168">
        <source>Error! Project is not match! </source>
        <translation>Error! Project is not match! </translation>
    </message>
    <message id="61169">
        <source>Read data from DUT...</source>
        <translation>Read data from DUT...</translation>
    </message>
    <message id="61170">
        <source>This stops the PLC program. Continue?</source>
        <translation>This stops the PLC program. Continue?</translation>
    </message>
    <message id="61171">
        <source>Write data to DUT...</source>
        <translation>Write data to DUT...</translation>
    </message>
    <message id="61172">
        <source>Read data from "%1"...</source>
        <translation>Read data from "%1"...</translation>
    </message>
    <message id="61173">
        <source>Saving data to "%1"...</source>
        <translation>Saving data to "%1"...</translation>
    </message>
    <message id="61174">
        <source>Items from the project----------------------------------------</source>
        <translation>Items from the project----------------------------------------</translation>
    </message>
    <message id="61175">
        <source>Items uploaded from the drive---------------------------------------</source>
        <translation>Items uploaded from the drive---------------------------------------</translation>
    </message>
    <message id="61176">
        <source>Program/DV area</source>
        <translation>Program/DV area</translation>
    </message>
    <message id="61177">
        <source>Program and DV areas (the partition is downloaded with them)</source>
        <translation>Program and DV areas (the partition is downloaded with them)</translation>
    </message>
    <message id="61178">
        <source>DH area</source>
        <translation>DH area</translation>
    </message>
    <message id="61179">
        <source>MH area</source>
        <translation>MH area</translation>
    </message>
    <message id="61180">
        <source>Parameters</source>
        <translation>Parameters</translation>
    </message>
    <message id="61181">
        <source>Enter the current machine key:</source>
        <translation>Enter the current machine key:</translation>
    </message>
    <message id="61182">
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message id="61183">
        <source>Download machine key</source>
        <translation>Download machine key</translation>
    </message>
    <message id="61184">
        <source>Save in project</source>
        <translation>Save in project</translation>
    </message>
    <message id="61185">
        <source>Machine key settings</source>
        <translation>Machine key settings</translation>
    </message>
    <message id="61186">
        <source>Part number:</source>
        <translation>Part number:</translation>
    </message>
    <message id="61187">
        <source>New machine key:</source>
        <translation>New machine key:</translation>
    </message>
    <message id="61188">
        <source>Confirm new machine key:</source>
        <translation>Confirm new machine key:</translation>
    </message>
    <message id="61189">
        <source>Machine key edit lock</source>
        <translation>Machine key edit lock</translation>
    </message>
    <message id="61190">
        <source>Set password:</source>
        <translation>Set password:</translation>
    </message>
    <message id="61191">
        <source>Confirm password:</source>
        <translation>Confirm password:</translation>
    </message>
    <message id="61192">
        <source>Error!</source>
        <translation>Error!</translation>
    </message>
    <message id="61193">
        <source>Saved!</source>
        <translation>Saved!</translation>
    </message>
    <message id="61194">
        <source>Memory partition sizes</source>
        <translation>Memory partition sizes</translation>
    </message>
    <message id="61195">
        <source>Restore defaults</source>
        <translation>Restore defaults</translation>
    </message>
    <message id="61196">
        <source>Save the project before compiling</source>
        <translation>Save the project before compiling</translation>
    </message>
    <message id="61197">
        <source>Save the libraries before compiling</source>
        <translation>Save the libraries before compiling</translation>
    </message>
    <message id="61198">
        <source>Preview MSM in ladder</source>
        <translation>Preview MSM in ladder</translation>
    </message>
    <message id="61199">
        <source>ST optimisation</source>
        <translation>ST optimisation</translation>
    </message>
    <message id="61200">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="61201">
        <source>Back up the project automatically</source>
        <translation>Back up the project automatically</translation>
    </message>
    <message id="61202">
        <source>Enter the project password</source>
        <translation>Enter the project password</translation>
    </message>
    <message id="61203">
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message id="61204">
        <source>Retry:%1/%2</source>
        <translation>Retry:%1/%2</translation>
    </message>
    <message id="61205">
        <source>Retry:%1</source>
        <translation>Retry:%1</translation>
    </message>
    <message id="61206">
        <source>Enter the current password</source>
        <translation>Enter the current password</translation>
    </message>
    <message id="61207">
        <source>Current password:</source>
        <translation>Current password:</translation>
    </message>
    <message id="61208">
        <source>Project password</source>
        <translation>Project password</translation>
    </message>
    <message id="61209">
        <source>Limit the attempts</source>
        <translation>Limit the attempts</translation>
    </message>
    <message id="61210">
        <source>Password (4-16 characters)</source>
        <translation>Password (4-16 characters)</translation>
    </message>
    <message id="61211">
        <source>Confirm password</source>
        <translation>Confirm password</translation>
    </message>
    <message id="61212">
        <source>Machine key</source>
        <translation>Machine key</translation>
    </message>
    <message id="61213">
        <source>Reverse:</source>
        <translation>Reverse:</translation>
    </message>
    <message id="61214">
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
    <message id="61215">
        <source>Bandwidth:</source>
        <translation>Bandwidth:</translation>
    </message>
    <message id="61216">
        <source>Low-frequency stiffness:</source>
        <translation>Low-frequency stiffness:</translation>
    </message>
    <message id="61217">
        <source>Inertia ratio:</source>
        <translation>Inertia ratio:</translation>
    </message>
    <message id="61218">
        <source>P1-37 Load/motor inertia ratio :</source>
        <translation>P1-37 Load/motor inertia ratio :</translation>
    </message>
    <message id="61219">
        <source>P2-00 Position loop proportional gain :</source>
        <translation>P2-00 Position loop proportional gain :</translation>
    </message>
    <message id="61220">
        <source>P2-02 Position loop feed-forward gain :</source>
        <translation>P2-02 Position loop feed-forward gain :</translation>
    </message>
    <message id="61221">
        <source>P2-04 Speed loop proportional gain :</source>
        <translation>P2-04 Speed loop proportional gain :</translation>
    </message>
    <message id="61222">
        <source>P2-06 Speed loop integral gain :</source>
        <translation>P2-06 Speed loop integral gain :</translation>
    </message>
    <message id="61223">
        <source>P2-25 Resonance low-pass filter :   0.1times</source>
        <translation>P2-25 Resonance low-pass filter :   0.1times</translation>
    </message>
    <message id="61224">
        <source>P2-26 Disturbance rejection gain :</source>
        <translation>P2-26 Disturbance rejection gain :</translation>
    </message>
    <message id="61225">
        <source>P2-49 Speed detection filter and jitter suppression :</source>
        <translation>P2-49 Speed detection filter and jitter suppression :</translation>
    </message>
    <message id="61226">
        <source>P2-23 Notch filter frequency(1) :Hz(50~1000)</source>
        <translation>P2-23 Notch filter frequency(1) :Hz(50~1000)</translation>
    </message>
    <message id="61227">
        <source>P2-24 Notch filter attenuation(1) :dB(0~32)</source>
        <translation>P2-24 Notch filter attenuation(1) :dB(0~32)</translation>
    </message>
    <message id="61228">
        <source>P2-43 Notch filter frequency(2) :Hz(50~2000)</source>
        <translation>P2-43 Notch filter frequency(2) :Hz(50~2000)</translation>
    </message>
    <message id="61229">
        <source>P2-44 Notch filter attenuation(2) :dB(0~32)</source>
        <translation>P2-44 Notch filter attenuation(2) :dB(0~32)</translation>
    </message>
    <message id="61230">
        <source>P2-45 Notch filter frequency(3) :Hz(50~2000)</source>
        <translation>P2-45 Notch filter frequency(3) :Hz(50~2000)</translation>
    </message>
    <message id="61231">
        <source>P2-46 Notch filter attenuation(3) :dB(0~32)</source>
        <translation>P2-46 Notch filter attenuation(3) :dB(0~32)</translation>
    </message>
    <message id="61232">
        <source>Acceleration to 3000 rpm (ms) :</source>
        <translation>Acceleration to 3000 rpm (ms) :</translation>
    </message>
    <message id="61233">
        <source>Deceleration from 3000 rpm (ms) :</source>
        <translation>Deceleration from 3000 rpm (ms) :</translation>
    </message>
    <message id="61234">
        <source>S-curve smoothing constant (ms) :</source>
        <translation>S-curve smoothing constant (ms) :</translation>
    </message>
    <message id="61235">
        <source>Jog speed (rpm)(6~3000) :</source>
        <translation>Jog speed (rpm)(6~3000) :</translation>
    </message>
    <message id="61236">
        <source>Actual acceleration time (ms) :</source>
        <translation>Actual acceleration time (ms) :</translation>
    </message>
    <message id="61237">
        <source>Actual deceleration time (ms) :</source>
        <translation>Actual deceleration time (ms) :</translation>
    </message>
    <message id="61238">
        <source>Current position:</source>
        <translation>Current position:</translation>
    </message>
    <message id="61239">
        <source>Motor feedback position [user unit]</source>
        <translation>Motor feedback position [user unit]</translation>
    </message>
    <message id="61240">
        <source>Interval:</source>
        <translation>Interval:</translation>
    </message>
    <message id="61241">
        <source>Load inertia ratio :</source>
        <translation>Load inertia ratio :</translation>
    </message>
    <message id="61242">
        <source>Commissioning</source>
        <translation>Commissioning</translation>
    </message>
    <message id="61243">
        <source>DO control by communication</source>
        <translation>DO control by communication</translation>
    </message>
    <message id="61244">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="61245">
        <source>Gain calculation</source>
        <translation>Gain calculation</translation>
    </message>
    <message id="61246">
        <source>Calculate gains</source>
        <translation>Calculate gains</translation>
    </message>
    <message id="61247">
        <source>Read parameters</source>
        <translation>Read parameters</translation>
    </message>
    <message id="61248">
        <source>Check the input range</source>
        <translation>Check the input range</translation>
    </message>
    <message id="61249">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="61250">
        <source>Position 1</source>
        <translation>Position 1</translation>
    </message>
    <message id="61251">
        <source>Position 2</source>
        <translation>Position 2</translation>
    </message>
    <message id="61252">
        <source>Write</source>
        <translation>Write</translation>
    </message>
    <message id="61253">
        <source>Jog</source>
        <translation>Jog</translation>
    </message>
    <message id="61254">
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message id="61255">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>Rows %1 ~ %2 form a wrong diagram</translation>
    </message>
    <message id="61256">
        <source>Editing is not allowed !!</source>
        <translation>Editing is not allowed !!</translation>
    </message>
    <message id="61257">
        <source>Cannot insert here (1)! %1,%2,%3</source>
        <translation>Cannot insert here (1)! %1,%2,%3</translation>
    </message>
    <message id="61258">
        <source>Cannot insert here (2)! %1,%2,%3</source>
        <translation>Cannot insert here (2)! %1,%2,%3</translation>
    </message>
    <message id="61259">
        <source>Not enough room to edit; insert an empty row first!!</source>
        <translation>Not enough room to edit; insert an empty row first!!</translation>
    </message>
    <message id="61260">
        <source>Not enough room for the compare command!!</source>
        <translation>Not enough room for the compare command!!</translation>
    </message>
    <message id="61261">
        <source>A compare command cannot continue on the next row; insert an empty row first!!</source>
        <translation>A compare command cannot continue on the next row; insert an empty row first!!</translation>
    </message>
    <message id="61262">
        <source>Copying is not allowed</source>
        <translation>Copying is not allowed</translation>
    </message>
    <message id="61263">
        <source>Cutting is not allowed</source>
        <translation>Cutting is not allowed</translation>
    </message>
    <message id="61264">
        <source>Pasting is not allowed</source>
        <translation>Pasting is not allowed</translation>
    </message>
    <message id="61265">
        <source>Not enough room</source>
        <translation>Not enough room</translation>
    </message>
    <message id="61266">
        <source>Move the cursor to column %1 before pasting</source>
        <translation>Move the cursor to column %1 before pasting</translation>
    </message>
    <message id="61267">
        <source>The ladder on the clipboard lacks data it refers to and cannot be pasted!!</source>
        <translation>The ladder on the clipboard lacks data it refers to and cannot be pasted!!</translation>
    </message>
    <message id="61268">
        <source>The API call settings are full; cannot paste!!</source>
        <translation>The API call settings are full; cannot paste!!</translation>
    </message>
    <message id="61269">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>Rows %1 ~ %2 form a wrong diagram</translation>
    </message>
    <message id="61270">
        <source>Customize</source>
        <translation>Customize</translation>
    </message>
    <message id="61271">
        <source>Toolbar name:</source>
        <translation>Toolbar name:</translation>
    </message>
    <message id="61272">
        <source>Categories:</source>
        <translation>Categories:</translation>
    </message>
    <message id="61273">
        <source>Commands:</source>
        <translation>Commands:</translation>
    </message>
    <message id="61274">
        <source>Toolbar:</source>
        <translation>Toolbar:</translation>
    </message>
    <message id="61275">
        <source>Delete the toolbar "%1"?</source>
        <translation>Delete the toolbar "%1"?</translation>
    </message>
    <message id="61276">
        <source>The toolbar already has this command.</source>
        <translation>The toolbar already has this command.</translation>
    </message>
    <message id="61277">
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message id="61278">
        <source>Activate</source>
        <translation>Activate</translation>
    </message>
    <message id="61279">
        <source>Close window(s)</source>
        <translation>Close window(s)</translation>
    </message>
    <message id="61280">
        <source>ASCII(Size:4~10)</source>
        <translation>ASCII(Size:4~10)</translation>
    </message>
    <message id="61281">
        <source>msec</source>
        <translation>msec</translation>
    </message>
    <message id="61282">
        <source>PR Function Parameter Defination</source>
        <translation>PR Function Parameter Defination</translation>
    </message>
    <message id="61283">
        <source>The name is defined but type is wrong!</source>
        <translation>The name is defined but type is wrong!</translation>
    </message>
    <message id="61284">
        <source>The name is defined but the PLC not support this Area!</source>
        <translation>The name is defined but the PLC not support this Area!</translation>
    </message>
    <message id="61285">
        <source>The address type is wrong!</source>
        <translation>The address type is wrong!</translation>
    </message>
    <message id="61286">
        <source>The variable name is not allowed!</source>
        <translation>The variable name is not allowed!</translation>
    </message>
    <message id="61287">
        <source>API is not existed</source>
        <translation>API is not existed</translation>
    </message>
    <message id="61288">
        <source>Password length must between 4~8!</source>
        <translation>Password length must between 4~8!</translation>
    </message>
    <message id="61289">
        <source>Password is not match!</source>
        <translation>Password is not match!</translation>
    </message>
    <message id="61290">
        <source>Table Name is empty!</source>
        <translation>Table Name is empty!</translation>
    </message>
    <message id="61291">
        <source>Init Task just only supports MSM type!</source>
        <translation>Init Task just only supports MSM type!</translation>
    </message>
    <message id="61292">
        <source>File is exist.Overwrite?</source>
        <translation>File is exist.Overwrite?</translation>
    </message>
    <message id="61293">
        <source>Export Fail!</source>
        <translation>Export Fail!</translation>
    </message>
    <message id="61294">
        <source>File name is empty!</source>
        <translation>File name is empty!</translation>
    </message>
    <message id="61295">
        <source>Path is empty!</source>
        <translation>Path is empty!</translation>
    </message>
    <message id="61296">
        <source>Password not match!</source>
        <translation>Password not match!</translation>
    </message>
    <message id="61297">
        <source>No Pou is selected!</source>
        <translation>No Pou is selected!</translation>
    </message>
    <message id="61298">
        <source>Ok to delete the item and all its content?</source>
        <translation>Ok to delete the item and all its content?</translation>
    </message>
    <message id="61299">
        <source>Save failed!</source>
        <translation>Save failed!</translation>
    </message>
    <message id="61300">
        <source>Save API Library?</source>
        <translation>Save API Library?</translation>
    </message>
    <message id="61301">
        <source>Library Name is empty</source>
        <translation>Library Name is empty</translation>
    </message>
    <message id="61302">
        <source>Memory allocate faile</source>
        <translation>Memory allocate faile</translation>
    </message>
    <message id="61303">
        <source>Folder Name is empty</source>
        <translation>Folder Name is empty</translation>
    </message>
    <message id="61304">
        <source>Rename failed!</source>
        <translation>Rename failed!</translation>
    </message>
    <message id="61305">
        <source>Macro can't support Local Variable</source>
        <translation>Macro can't support Local Variable</translation>
    </message>
    <message id="61306">
        <source>Overwrite existed file?</source>
        <translation>Overwrite existed file?</translation>
    </message>
    <message id="61307">
        <source>Finished!</source>
        <translation>Finished!</translation>
    </message>
    <message id="62700">
        <source>P5-01!=1)</source>
        <translation>P5-01!=1)</translation>
    </message>
    <message id="62701">
        <source>Fail!</source>
        <translation>Fail!</translation>
    </message>
    <message id="62702">
        <source>Speed:6~3000</source>
        <translation>Speed:6~3000</translation>
    </message>
    <message id="62703">
        <source>Download Fail!</source>
        <translation>Download Fail!</translation>
    </message>
    <message id="62704">
        <source>In Drive area is empty!</source>
        <translation>In Drive area is empty!</translation>
    </message>
    <message id="62705">
        <source>The jog release (%1) could not be written (%2)!
The drive was told to stop and has left commissioning mode; close the panel and open it again to go on.</source>
        <translation>The jog release (%1) could not be written (%2)!
The drive was told to stop and has left commissioning mode; close the panel and open it again to go on.</translation>
    </message>
    <message id="62706">
        <source>The jog release (%1) could not be written (%2), and the drive did not take the stop command (%3)!
Stop the axis at the machine.</source>
        <translation>The jog release (%1) could not be written (%2), and the drive did not take the stop command (%3)!
Stop the axis at the machine.</translation>
    </message>
    <message id="62707">
        <source>P1-36 of axis %1 could not be restored (%2)!</source>
        <translation>P1-36 of axis %1 could not be restored (%2)!</translation>
    </message>
    <message id="62708">
        <source>Could not leave commissioning mode (%1)!
The axes may still follow the panel's commands.</source>
        <translation>Could not leave commissioning mode (%1)!
The axes may still follow the panel's commands.</translation>
    </message>
    <message id="62709">
        <source>the drive is offline</source>
        <translation>the drive is offline</translation>
    </message>
    <message id="62710">
        <source>Data Can't be less than %1</source>
        <translation>Data Can't be less than %1</translation>
    </message>
    <message id="62711">
        <source>Data Can't be Greater than %1</source>
        <translation>Data Can't be Greater than %1</translation>
    </message>
    <message id="62712">
        <source>%1 range error!</source>
        <translation>%1 range error!</translation>
    </message>
    <message id="62713">
        <source>Download to Drive?</source>
        <translation>Download to Drive?</translation>
    </message>
    <message id="62714">
        <source>Download to Drive</source>
        <translation>Download to Drive</translation>
    </message>
    <message id="62715">
        <source>Turn Servo OFF before change Mode!
Ready to Change to Manual Tuning Mode?</source>
        <translation>Turn Servo OFF before change Mode!
Ready to Change to Manual Tuning Mode?</translation>
    </message>
    <message id="62716">
        <source>%1 Data Verify Error!</source>
        <translation>%1 Data Verify Error!</translation>
    </message>
    <message id="62717">
        <source>No Alarm</source>
        <translation>No Alarm</translation>
    </message>
    <message id="62718">
        <source>Servo On</source>
        <translation>Servo On</translation>
    </message>
    <message id="62719">
        <source>Servo Off</source>
        <translation>Servo Off</translation>
    </message>
    <message id="62720">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="62721">
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message id="62722">
        <source>%1 Axis</source>
        <translation>%1 Axis</translation>
    </message>
    <message id="62723">
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message id="62724">
        <source>max=%1)</source>
        <translation>max=%1)</translation>
    </message>
    <message id="62725">
        <source>JOG:</source>
        <translation>JOG:</translation>
    </message>
    <message id="62726">
        <source>Can't find the variable!</source>
        <translation>Can't find the variable!</translation>
    </message>
    <message id="62727">
        <source>value range:0~32767</source>
        <translation>value range:0~32767</translation>
    </message>
    <message id="62728">
        <source>Cant find the words!</source>
        <translation>Cant find the words!</translation>
    </message>
    <message id="62729">
        <source>%1Word is replaced</source>
        <translation>%1Word is replaced</translation>
    </message>
    <message id="62730">
        <source>Not support Object Array!</source>
        <translation>Not support Object Array!</translation>
    </message>
    <message id="62731">
        <source>Not support BOOL Array!</source>
        <translation>Not support BOOL Array!</translation>
    </message>
    <message id="62732">
        <source>Invalid size</source>
        <translation>Invalid size</translation>
    </message>
    <message id="62733">
        <source>Input Error!</source>
        <translation>Input Error!</translation>
    </message>
    <message id="62734">
        <source>The input exceeded the range!</source>
        <translation>The input exceeded the range!</translation>
    </message>
    <message id="62735">
        <source>"%1" is launched for the task</source>
        <translation>"%1" is launched for the task</translation>
    </message>
    <message id="62736">
        <source>Memory Overlay!!</source>
        <translation>Memory Overlay!!</translation>
    </message>
    <message id="62737">
        <source>The ladder has no room for the rows this edit needs (more than %1 rows).</source>
        <translation>The ladder has no room for the rows this edit needs (more than %1 rows).</translation>
    </message>
    <message id="62738">
        <source>The API call cannot be placed here; nothing was inserted.</source>
        <translation>The API call cannot be placed here; nothing was inserted.</translation>
    </message>
    <message id="62739">
        <source>Function:%1.%2(...)</source>
        <translation>Function:%1.%2(...)</translation>
    </message>
    <message id="62740">
        <source>There is no object of the class %1: declare one first!</source>
        <translation>There is no object of the class %1: declare one first!</translation>
    </message>
    <message id="62741">
        <source>Parameter is empty!</source>
        <translation>Parameter is empty!</translation>
    </message>
    <message id="62742">
        <source>The TRIGGER box cannot be placed here; nothing was inserted.</source>
        <translation>The TRIGGER box cannot be placed here; nothing was inserted.</translation>
    </message>
    <message id="62743">
        <source>Symbol Setting(%1)</source>
        <translation>Symbol Setting(%1)</translation>
    </message>
    <message id="62744">
        <source>PLC not support this Area!</source>
        <translation>PLC not support this Area!</translation>
    </message>
    <message id="62745">
        <source>The relay type is error!</source>
        <translation>The relay type is error!</translation>
    </message>
    <message id="62746">
        <source>The element cannot be placed at the cursor; nothing was added!</source>
        <translation>The element cannot be placed at the cursor; nothing was added!</translation>
    </message>
    <message id="62747">
        <source>Line %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message id="62748">
        <source>The file holds a NUL character: it is not a variable file.</source>
        <translation>The file holds a NUL character: it is not a variable file.</translation>
    </message>
    <message id="62749">
        <source>The file is not UTF-8 text.</source>
        <translation>The file is not UTF-8 text.</translation>
    </message>
    <message id="62750">
        <source>a field is longer than %1 characters</source>
        <translation>a field is longer than %1 characters</translation>
    </message>
    <message id="62751">
        <source>a column is missing</source>
        <translation>a column is missing</translation>
    </message>
    <message id="62752">
        <source>the initial value has no closing quote</source>
        <translation>the initial value has no closing quote</translation>
    </message>
    <message id="62753">
        <source>Cannot read the file: %1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message id="62754">
        <source>Cannot open %1: %2</source>
        <translation>Cannot open %1: %2</translation>
    </message>
    <message id="62755">
        <source>%1 is larger than %2 MB: it is not a variable file.</source>
        <translation>%1 is larger than %2 MB: it is not a variable file.</translation>
    </message>
    <message id="62756">
        <source>Cannot read %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message id="62757">
        <source>not a variable line</source>
        <translation>not a variable line</translation>
    </message>
    <message id="62758">
        <source>%1 not found</source>
        <translation>%1 not found</translation>
    </message>
    <message id="62759">
        <source>Wrong operation</source>
        <translation>Wrong operation</translation>
    </message>
    <message id="62760">
        <source>%1 is a link: it is not copied</source>
        <translation>%1 is a link: it is not copied</translation>
    </message>
    <message id="62761">
        <source>%1: the folder could not be made</source>
        <translation>%1: the folder could not be made</translation>
    </message>
    <message id="62762">
        <source>Cannot create the folder %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message id="62763">
        <source>Cannot remove the folder %1</source>
        <translation>Cannot remove the folder %1</translation>
    </message>
    <message id="62764">
        <source>Cancelled</source>
        <translation>Cancelled</translation>
    </message>
    <message id="62765">
        <source>%1 is read olny. Do you want delete it?</source>
        <translation>%1 is read olny. Do you want delete it?</translation>
    </message>
    <message id="62766">
        <source>The images folder %1 could not be renamed to %2.</source>
        <translation>The images folder %1 could not be renamed to %2.</translation>
    </message>
    <message id="62767">
        <source>The library file %1 could not be deleted.</source>
        <translation>The library file %1 could not be deleted.</translation>
    </message>
    <message id="62768">
        <source>The folder %1 could not be made.</source>
        <translation>The folder %1 could not be made.</translation>
    </message>
    <message id="62769">
        <source>Set Cyclic Time(1~1600)msec</source>
        <translation>Set Cyclic Time(1~1600)msec</translation>
    </message>
    <message id="62770">
        <source>Please enter the Device Name</source>
        <translation>Please enter the Device Name</translation>
    </message>
    <message id="62771">
        <source>Please select one item only!</source>
        <translation>Please select one item only!</translation>
    </message>
    <message id="62772">
        <source>Export Pou</source>
        <translation>Export Pou</translation>
    </message>
    <message id="62773">
        <source>Import Pou</source>
        <translation>Import Pou</translation>
    </message>
    <message id="62774">
        <source>POU List (*.mlb)</source>
        <translation>POU List (*.mlb)</translation>
    </message>
    <message id="62776">
        <source>No link!</source>
        <translation>No link!</translation>
    </message>
    <message id="62777">
        <source>PC Reg error!</source>
        <translation>PC Reg error!</translation>
    </message>
    <message id="62778">
        <source>Communication:0x300 error!</source>
        <translation>Communication:0x300 error!</translation>
    </message>
    <message id="62779">
        <source>Read Para configurate:</source>
        <translation>Read Para configurate:</translation>
    </message>
    <message id="62780">
        <source>Save Image</source>
        <translation>Save Image</translation>
    </message>
    <message id="62781">
        <source>COM%1,Station:%2</source>
        <translation>COM%1,Station:%2</translation>
    </message>
    <message id="62782">
        <source>MH:128(Words)</source>
        <translation>MH:128(Words)</translation>
    </message>
    <message id="62783">
        <source>DV Auto Address start at:</source>
        <translation>DV Auto Address start at:</translation>
    </message>
    <message id="62784">
        <source>DH Auto Address start at:</source>
        <translation>DH Auto Address start at:</translation>
    </message>
    <message id="62785">
        <source>KEEP</source>
        <translation>KEEP</translation>
    </message>
    <message id="62786">
        <source>no drive answered on COM%1 (%2) as station %3</source>
        <translation>no drive answered on COM%1 (%2) as station %3</translation>
    </message>
    <message id="62787">
        <source>the link settings were cancelled</source>
        <translation>the link settings were cancelled</translation>
    </message>
    <message id="62788">
        <source> Reading Error!</source>
        <translation> Reading Error!</translation>
    </message>
    <message id="62789">
        <source>Monitor &gt;50 words!</source>
        <translation>Monitor &gt;50 words!</translation>
    </message>
    <message id="62790">
        <source>Monitor 0 words!</source>
        <translation>Monitor 0 words!</translation>
    </message>
    <message id="62791">
        <source>%1(Program Size:[%2 / %3]Words)</source>
        <translation>%1(Program Size:[%2 / %3]Words)</translation>
    </message>
    <message id="62792">
        <source>CPU Register</source>
        <translation>CPU Register</translation>
    </message>
    <message id="62793">
        <source>ACC New Value Error : </source>
        <translation>ACC New Value Error : </translation>
    </message>
    <message id="62794">
        <source>API Name is empty</source>
        <translation>API Name is empty</translation>
    </message>
    <message id="62795">
        <source>%1 is too large to copy</source>
        <translation>%1 is too large to copy</translation>
    </message>
    <message id="62796">
        <source>COM%1 (%2) could not be opened</source>
        <translation>COM%1 (%2) could not be opened</translation>
    </message>
    <message id="62797">
        <source>The file does not exist.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message id="62798">
        <source>API is not support object!</source>
        <translation>API is not support object!</translation>
    </message>
    <message id="61308">
        <source>Unsupported file!</source>
        <translation>Unsupported file!</translation>
    </message>
    <message id="61309">
        <source>The library is already in the library folder.</source>
        <translation>The library is already in the library folder.</translation>
    </message>
    <message id="61310">
        <source>The library is existed,overwrite?</source>
        <translation>The library is existed,overwrite?</translation>
    </message>
    <message id="61311">
        <source>Import failed!</source>
        <translation>Import failed!</translation>
    </message>
    <message id="61312">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="61313">
        <source>Open Library A:</source>
        <translation>Open Library A:</translation>
    </message>
    <message id="61314">
        <source>Open Library B:</source>
        <translation>Open Library B:</translation>
    </message>
    <message id="61315">
        <source>Save All API Library?</source>
        <translation>Save All API Library?</translation>
    </message>
    <message id="33825">
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message id="33926">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="61316">
        <source>The DH area is larger than the drive's setting and would overwrite other areas. Continue?</source>
        <translation>The DH area is larger than the drive's setting and would overwrite other areas. Continue?</translation>
    </message>
    <message id="61317">
        <source>Macro</source>
        <translation>Macro</translation>
    </message>
    <message id="62000">
        <source>&amp;New</source>
        <translation>&amp;New</translation>
    </message>
    <message id="62001">
        <source>&amp;Rename</source>
        <translation>&amp;Rename</translation>
    </message>
    <message id="62002">
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message id="62003">
        <source>Toolbars</source>
        <translation>Toolbars</translation>
    </message>
    <message id="62004">
        <source>&amp;Add &gt;&gt;</source>
        <translation>&amp;Add &gt;&gt;</translation>
    </message>
    <message id="62005">
        <source>Re&amp;move</source>
        <translation>Re&amp;move</translation>
    </message>
    <message id="62006">
        <source>Move &amp;Up</source>
        <translation>Move &amp;Up</translation>
    </message>
    <message id="62007">
        <source>Move Do&amp;wn</source>
        <translation>Move Do&amp;wn</translation>
    </message>
    <message id="62008">
        <source>Commands</source>
        <translation>Commands</translation>
    </message>
    <message id="62009">
        <source>Enter a name for the toolbar.</source>
        <translation>Enter a name for the toolbar.</translation>
    </message>
    <message id="62010">
        <source>A toolbar name has at most %1 characters.</source>
        <translation>A toolbar name has at most %1 characters.</translation>
    </message>
    <message id="62011">
        <source>A toolbar named "%1" already exists.</source>
        <translation>A toolbar named "%1" already exists.</translation>
    </message>
    <message id="62012">
        <source>No more than %1 toolbars of your own can be made.</source>
        <translation>No more than %1 toolbars of your own can be made.</translation>
    </message>
    <message id="62013">
        <source>Only a toolbar of your own can be renamed.</source>
        <translation>Only a toolbar of your own can be renamed.</translation>
    </message>
    <message id="62014">
        <source>A toolbar holds at most %1 commands.</source>
        <translation>A toolbar holds at most %1 commands.</translation>
    </message>
    <message id="62015">
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message id="62016">
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message id="62017">
        <source>(Pass)Port %1:'%2'</source>
        <translation>(Pass)Port %1:'%2'</translation>
    </message>
    <message id="62018">
        <source>(Fail)Port %1:'%2'</source>
        <translation>(Fail)Port %1:'%2'</translation>
    </message>
    <message id="62019">
        <source>Slot:</source>
        <translation>Slot:</translation>
    </message>
    <message id="62020">
        <source>Task:</source>
        <translation>Task:</translation>
    </message>
    <message id="62021">
        <source>Axis:</source>
        <translation>Axis:</translation>
    </message>
    <message id="62022">
        <source>Row:%1,Col:%2 [%3]</source>
        <translation>Row:%1,Col:%2 [%3]</translation>
    </message>
    <message id="62023">
        <source>ON  </source>
        <translation>ON  </translation>
    </message>
    <message id="62024">
        <source>off </source>
        <translation>off </translation>
    </message>
    <message id="62050">
        <source>Not a Correct  Hex Value!</source>
        <translation>Not a Correct  Hex Value!</translation>
    </message>
    <message id="62051">
        <source>Not a Correct Value !</source>
        <translation>Not a Correct Value !</translation>
    </message>
    <message id="62052">
        <source>Not a Correct Float Value !</source>
        <translation>Not a Correct Float Value !</translation>
    </message>
    <message id="62053">
        <source>Not Defined or Not Allowed !</source>
        <translation>Not Defined or Not Allowed !</translation>
    </message>
    <message id="62054">
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message id="62055">
        <source>Stp</source>
        <translation>Stp</translation>
    </message>
    <message id="63950">
        <source>RUN</source>
        <translation>RUN</translation>
    </message>
    <message id="63951">
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message id="63952">
        <source>Match.</source>
        <translation>Match.</translation>
    </message>
    <message id="63953">
        <source>It is unmatched!</source>
        <translation>It is unmatched!</translation>
    </message>
    <message id="62056">
        <source>End</source>
        <translation>End</translation>
    </message>
    <message id="62057">
        <source>Hld</source>
        <translation>Hld</translation>
    </message>
    <message id="62058">
        <source>ServoOn</source>
        <translation>ServoOn</translation>
    </message>
    <message id="62059">
        <source>ServoOff</source>
        <translation>ServoOff</translation>
    </message>
    <message id="62060">
        <source>Task</source>
        <translation>Task</translation>
    </message>
    <message id="62061">
        <source>Task %1 Not Run!</source>
        <translation>Task %1 Not Run!</translation>
    </message>
    <message id="62062">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="62063">
        <source>Hold the Task?</source>
        <translation>Hold the Task?</translation>
    </message>
    <message id="62064">
        <source>Please compile the project!</source>
        <translation>Please compile the project!</translation>
    </message>
    <message id="62065">
        <source>Compiling...</source>
        <translation>Compiling...</translation>
    </message>
    <message id="62066">
        <source>Compile OK , No Errors Found !</source>
        <translation>Compile OK , No Errors Found !</translation>
    </message>
    <message id="62067">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="62068">
        <source>%1 Errors Found:%2</source>
        <translation>%1 Errors Found:%2</translation>
    </message>
    <message id="62069">
        <source>Failed !</source>
        <translation>Failed !</translation>
    </message>
    <message id="62070">
        <source>Fail</source>
        <translation>Fail</translation>
    </message>
    <message id="62071">
        <source>Program too long: %1 lines, at most %2 lines allowed !</source>
        <translation>Program too long: %1 lines, at most %2 lines allowed !</translation>
    </message>
    <message id="62072">
        <source>Convert [%1] to MSM...</source>
        <translation>Convert [%1] to MSM...</translation>
    </message>
    <message id="62073">
        <source>Type error:</source>
        <translation>Type error:</translation>
    </message>
    <message id="62074">
        <source>Macro Name is not existed:</source>
        <translation>Macro Name is not existed:</translation>
    </message>
    <message id="62075">
        <source>is not existed:</source>
        <translation>is not existed:</translation>
    </message>
    <message id="62076">
        <source>[Row:%1,Col:%2]</source>
        <translation>[Row:%1,Col:%2]</translation>
    </message>
    <message id="62077">
        <source>Address error:[Row:%1, Col:%2]</source>
        <translation>Address error:[Row:%1, Col:%2]</translation>
    </message>
    <message id="62078">
        <source>A block branch holds only empty elements:[Row:%1, Col:%2]</source>
        <translation>A block branch holds only empty elements:[Row:%1, Col:%2]</translation>
    </message>
    <message id="62079">
        <source>Ladder calls API:%1:%2 with a wrong number of parameters!</source>
        <translation>Ladder calls API:%1:%2 with a wrong number of parameters!</translation>
    </message>
    <message id="62080">
        <source>Address error: row %1</source>
        <translation>Address error: row %1</translation>
    </message>
    <message id="62081">
        <source>Address error: rows %1 ~ %2</source>
        <translation>Address error: rows %1 ~ %2</translation>
    </message>
    <message id="62082">
        <source>Program compilation failed!</source>
        <translation>Program compilation failed!</translation>
    </message>
    <message id="62083">
        <source>API:%1:%2 is not existed!</source>
        <translation>API:%1:%2 is not existed!</translation>
    </message>
    <message id="62084">
        <source>Address range is error!</source>
        <translation>Address range is error!</translation>
    </message>
    <message id="62099">
        <source>[%1]%2 range is too small!</source>
        <translation>[%1]%2 range is too small!</translation>
    </message>
    <message id="62093">
        <source>Download completely.</source>
        <translation>Download completely.</translation>
    </message>
    <message id="62094">
        <source>Download Fail(P5_02 check error)!</source>
        <translation>Download Fail(P5_02 check error)!</translation>
    </message>
    <message id="62095">
        <source>Allocate Var Address init  fail!</source>
        <translation>Allocate Var Address init  fail!</translation>
    </message>
    <message id="62096">
        <source>Allocate Var Addr fail!</source>
        <translation>Allocate Var Addr fail!</translation>
    </message>
    <message id="62097">
        <source>Address error!</source>
        <translation>Address error!</translation>
    </message>
    <message id="62600">
        <source>Address range[%1:%2] is error!</source>
        <translation>Address range[%1:%2] is error!</translation>
    </message>
    <message id="62086">
        <source>Size error!</source>
        <translation>Size error!</translation>
    </message>
    <message id="62087">
        <source>Variable name:%1 is existed!</source>
        <translation>Variable name:%1 is existed!</translation>
    </message>
    <message id="62088">
        <source>Directory is too large!</source>
        <translation>Directory is too large!</translation>
    </message>
    <message id="62098">
        <source>Failed to run %1</source>
        <translation>Failed to run %1</translation>
    </message>
    <message id="62090">
        <source>Set debug mode error!</source>
        <translation>Set debug mode error!</translation>
    </message>
    <message id="62091">
        <source>Read 0x406 Fail!</source>
        <translation>Read 0x406 Fail!</translation>
    </message>
    <message id="62092">
        <source>Write 0x406 Fail!</source>
        <translation>Write 0x406 Fail!</translation>
    </message>
    <message id="62601">
        <source>Write 0x208 %1 Fail!</source>
        <translation>Write 0x208 %1 Fail!</translation>
    </message>
    <message id="62085">
        <source>Exceed the variable name size:4095!</source>
        <translation>Exceed the variable name size:4095!</translation>
    </message>
    <message id="62610">
        <source>Exceed the macro setting size:4095!</source>
        <translation>Exceed the macro setting size:4095!</translation>
    </message>
    <message id="62611">
        <source>Exceed the API setting size:%1!</source>
        <translation>Exceed the API setting size:%1!</translation>
    </message>
    <message id="62602">
        <source>Address is empty</source>
        <translation>Address is empty</translation>
    </message>
    <message id="62603">
        <source>The Address is overlap,confirm?</source>
        <translation>The Address is overlap,confirm?</translation>
    </message>
    <message id="62604">
        <source>Address  range is error!</source>
        <translation>Address  range is error!</translation>
    </message>
    <message id="62605">
        <source>Variable Name can not be the same as instruction!</source>
        <translation>Variable Name can not be the same as instruction!</translation>
    </message>
    <message id="62606">
        <source>Variable Name is not allowed!</source>
        <translation>Variable Name is not allowed!</translation>
    </message>
    <message id="62607">
        <source>Variable Name is duplicated!</source>
        <translation>Variable Name is duplicated!</translation>
    </message>
    <message id="62608">
        <source>Initial value does not fit the type!</source>
        <translation>Initial value does not fit the type!</translation>
    </message>
    <message id="62609">
        <source>Data type is unknown!</source>
        <translation>Data type is unknown!</translation>
    </message>
    <message id="62089">
        <source>The %1 editor is not available in this version.</source>
        <translation>The %1 editor is not available in this version.</translation>
    </message>
    <message id="62612">
        <source>Comm port not opened !</source>
        <translation>Comm port not opened !</translation>
    </message>
    <message id="62613">
        <source>Enable Hidden Paras fail!</source>
        <translation>Enable Hidden Paras fail!</translation>
    </message>
    <message id="62614">
        <source>%1 Compile Error</source>
        <translation>%1 Compile Error</translation>
    </message>
    <message id="62615">
        <source>Read P5_01 error</source>
        <translation>Read P5_01 error</translation>
    </message>
    <message id="62616">
        <source>Enable P5-01 %1 error!</source>
        <translation>Enable P5-01 %1 error!</translation>
    </message>
    <message id="62617">
        <source>BurnActionForQ7 Only!</source>
        <translation>BurnActionForQ7 Only!</translation>
    </message>
    <message id="62618">
        <source>P2-08 set %1 fail!</source>
        <translation>P2-08 set %1 fail!</translation>
    </message>
    <message id="62619">
        <source>Enable EnterUserProgMode fail!</source>
        <translation>Enable EnterUserProgMode fail!</translation>
    </message>
    <message id="62620">
        <source>%1 Error!</source>
        <translation>%1 Error!</translation>
    </message>
    <message id="62621">
        <source>Write %1 size error!</source>
        <translation>Write %1 size error!</translation>
    </message>
    <message id="62622">
        <source>Write %1 error!</source>
        <translation>Write %1 error!</translation>
    </message>
    <message id="62623">
        <source>%1 size error!</source>
        <translation>%1 size error!</translation>
    </message>
    <message id="62624">
        <source>%1 error!</source>
        <translation>%1 error!</translation>
    </message>
    <message id="62625">
        <source>%1' version is not matched!</source>
        <translation>%1' version is not matched!</translation>
    </message>
    <message id="62626">
        <source>%1=%2 download fail</source>
        <translation>%1=%2 download fail</translation>
    </message>
    <message id="62627">
        <source>Fail to download Programe content!</source>
        <translation>Fail to download Programe content!</translation>
    </message>
    <message id="62628">
        <source>Machine key must be at most 10 ASCII characters!</source>
        <translation>Machine key must be at most 10 ASCII characters!</translation>
    </message>
    <message id="62629">
        <source>Fail to download %1 content!</source>
        <translation>Fail to download %1 content!</translation>
    </message>
    <message id="62630">
        <source>Fail to Get Task Stack value!</source>
        <translation>Fail to Get Task Stack value!</translation>
    </message>
    <message id="62631">
        <source>Object version checking error!</source>
        <translation>Object version checking error!</translation>
    </message>
    <message id="62632">
        <source>Fail to get %1 Version!</source>
        <translation>Fail to get %1 Version!</translation>
    </message>
    <message id="62633">
        <source>Not support VRKA-K type !</source>
        <translation>Not support VRKA-K type !</translation>
    </message>
    <message id="62634">
        <source>Please update the firmware version to v3005_Sub1 or the later version!</source>
        <translation>Please update the firmware version to v3005_Sub1 or the later version!</translation>
    </message>
    <message id="62635">
        <source>%1 fail!</source>
        <translation>%1 fail!</translation>
    </message>
    <message id="62636">
        <source>Station number out of range (0 to 15)!</source>
        <translation>Station number out of range (0 to 15)!</translation>
    </message>
    <message id="62637">
        <source>Get TWXNET status error!</source>
        <translation>Get TWXNET status error!</translation>
    </message>
    <message id="62638">
        <source>No built program to download: build the project first!</source>
        <translation>No built program to download: build the project first!</translation>
    </message>
    <message id="62639">
        <source>Enable Hidden Paras...</source>
        <translation>Enable Hidden Paras...</translation>
    </message>
    <message id="62640">
        <source>Write Section size...</source>
        <translation>Write Section size...</translation>
    </message>
    <message id="62641">
        <source>Init burning ...</source>
        <translation>Init burning ...</translation>
    </message>
    <message id="62642">
        <source> Download Section_DV Vars.........</source>
        <translation> Download Section_DV Vars.........</translation>
    </message>
    <message id="62643">
        <source> Download Section_P Vars...</source>
        <translation> Download Section_P Vars...</translation>
    </message>
    <message id="62644">
        <source>Verifying...</source>
        <translation>Verifying...</translation>
    </message>
    <message id="62645">
        <source>Complete!</source>
        <translation>Complete!</translation>
    </message>
    <message id="62646">
        <source>Read Section size...</source>
        <translation>Read Section size...</translation>
    </message>
    <message id="62647">
        <source>The drive reports a %1 size of %2 words (0 to %3 allowed)!</source>
        <translation>The drive reports a %1 size of %2 words (0 to %3 allowed)!</translation>
    </message>
    <message id="62648">
        <source>The drive's program of %1 words does not fit the code buffer of %2 words!</source>
        <translation>The drive's program of %1 words does not fit the code buffer of %2 words!</translation>
    </message>
    <message id="62649">
        <source>Read Object Code error!</source>
        <translation>Read Object Code error!</translation>
    </message>
    <message id="62650">
        <source>The drive reports automatic DV words %1 to %2 outside its DV size of %3 words!</source>
        <translation>The drive reports automatic DV words %1 to %2 outside its DV size of %3 words!</translation>
    </message>
    <message id="62651">
        <source> Enable P5-01...</source>
        <translation> Enable P5-01...</translation>
    </message>
    <message id="62652">
        <source>Inst : %1(%2) is not support.Please update firmware!</source>
        <translation>Inst : %1(%2) is not support.Please update firmware!</translation>
    </message>
    <message id="62653">
        <source>Not Found</source>
        <translation>Not Found</translation>
    </message>
    <message id="62654">
        <source>Start...</source>
        <translation>Start...</translation>
    </message>
    <message id="62655">
        <source>Compile %1 POU...</source>
        <translation>Compile %1 POU...</translation>
    </message>
    <message id="62656">
        <source>Compile Program POU...</source>
        <translation>Compile Program POU...</translation>
    </message>
    <message id="62657">
        <source>Compile API...</source>
        <translation>Compile API...</translation>
    </message>
    <message id="62658">
        <source>Compile DevicePOU...</source>
        <translation>Compile DevicePOU...</translation>
    </message>
    <message id="62659">
        <source>Program size is exceeded!</source>
        <translation>Program size is exceeded!</translation>
    </message>
    <message id="62660">
        <source>Finished.</source>
        <translation>Finished.</translation>
    </message>
    <message id="62661">
        <source>Build stopped: %1</source>
        <translation>Build stopped: %1</translation>
    </message>
    <message id="62662">
        <source>Download Fail(P5_02)!</source>
        <translation>Download Fail(P5_02)!</translation>
    </message>
    <message id="62663">
        <source>No drive command set!</source>
        <translation>No drive command set!</translation>
    </message>
    <message id="62664">
        <source>The image holds no program to write.</source>
        <translation>The image holds no program to write.</translation>
    </message>
    <message id="62665">
        <source>The image holds no MH words to write.</source>
        <translation>The image holds no MH words to write.</translation>
    </message>
    <message id="62666">
        <source>No parameter set to write.</source>
        <translation>No parameter set to write.</translation>
    </message>
    <message id="62667">
        <source>The parameters were not written (%1).</source>
        <translation>The parameters were not written (%1).</translation>
    </message>
    <message id="62668">
        <source>Parameters not written: %1</source>
        <translation>Parameters not written: %1</translation>
    </message>
    <message id="62669">
        <source>The drive reports a negative DV length.</source>
        <translation>The drive reports a negative DV length.</translation>
    </message>
    <message id="62670">
        <source>The drive reports a negative DH size.</source>
        <translation>The drive reports a negative DH size.</translation>
    </message>
    <message id="62671">
        <source>The assembler holds no program.</source>
        <translation>The assembler holds no program.</translation>
    </message>
    <message id="62672">
        <source>No project to take the program from.</source>
        <translation>No project to take the program from.</translation>
    </message>
    <message id="62673">
        <source>No parameter set to save with the image.</source>
        <translation>No parameter set to save with the image.</translation>
    </message>
    <message id="62674">
        <source>No image to read.</source>
        <translation>No image to read.</translation>
    </message>
    <message id="62675">
        <source>The image has no "%1" stream.</source>
        <translation>The image has no "%1" stream.</translation>
    </message>
    <message id="62676">
        <source>The image's "%1" stream is damaged.</source>
        <translation>The image's "%1" stream is damaged.</translation>
    </message>
    <message id="62677">
        <source>No parameter set to load the image into.</source>
        <translation>No parameter set to load the image into.</translation>
    </message>
    <message id="62678">
        <source>The image's parameters are damaged.</source>
        <translation>The image's parameters are damaged.</translation>
    </message>
    <message id="62679">
        <source>The image could not be written.</source>
        <translation>The image could not be written.</translation>
    </message>
    <message id="62680">
        <source>The image's %1 is negative (%2).</source>
        <translation>The image's %1 is negative (%2).</translation>
    </message>
    <message id="62681">
        <source>The image's actual DV length %1 exceeds its DV section size %2.</source>
        <translation>The image's actual DV length %1 exceeds its DV section size %2.</translation>
    </message>
    <message id="62682">
        <source>The image's auto-DV words %1 to %2 lie outside its DV section size %3.</source>
        <translation>The image's auto-DV words %1 to %2 lie outside its DV section size %3.</translation>
    </message>
    <message id="62683">
        <source>The image holds %1 %2 words where its size says %3.</source>
        <translation>The image holds %1 %2 words where its size says %3.</translation>
    </message>
    <message id="62684">
        <source>The image holds %1 MH words; it can hold 128 or none.</source>
        <translation>The image holds %1 MH words; it can hold 128 or none.</translation>
    </message>
    <message id="62960">
        <source>The image's program words do not match its checksum (FCS %1, computed %2): the file was changed after it was written.</source>
        <translation>The image's program words do not match its checksum (FCS %1, computed %2): the file was changed after it was written.</translation>
    </message>
    <message id="62961">
        <source>The final checksum in the image's program does not match its DV words: the file was changed after it was written.</source>
        <translation>The final checksum in the image's program does not match its DV words: the file was changed after it was written.</translation>
    </message>
    <message id="62962">
        <source>The drive stopped answering during the image read, while %1.</source>
        <translation>The drive stopped answering during the image read, while %1.</translation>
    </message>
    <message id="62963">
        <source>reading the parameters</source>
        <translation>reading the parameters</translation>
    </message>
    <message id="62964">
        <source>opening the hidden parameters</source>
        <translation>opening the hidden parameters</translation>
    </message>
    <message id="62965">
        <source>reading the section sizes</source>
        <translation>reading the section sizes</translation>
    </message>
    <message id="62966">
        <source>reading the %1 words</source>
        <translation>reading the %1 words</translation>
    </message>
    <message id="62967">
        <source>closing the hidden parameters</source>
        <translation>closing the hidden parameters</translation>
    </message>
    <message id="62968">
        <source>stopping the program</source>
        <translation>stopping the program</translation>
    </message>
    <message id="62969">
        <source>The image is read from a stopped drive: reading it stops the PLC program (P5-01 0), and the program stays stopped afterwards. Stop the program and read the drive?</source>
        <translation>The image is read from a stopped drive: reading it stops the PLC program (P5-01 0), and the program stays stopped afterwards. Stop the program and read the drive?</translation>
    </message>
    <message id="62970">
        <source>Nothing was read: the PLC program keeps running.</source>
        <translation>Nothing was read: the PLC program keeps running.</translation>
    </message>
    <message id="62971">
        <source>The PLC program was stopped (P5-01 0).</source>
        <translation>The PLC program was stopped (P5-01 0).</translation>
    </message>
    <message id="62685">
        <source>Exceed the trigger setting size:4095!</source>
        <translation>Exceed the trigger setting size:4095!</translation>
    </message>
    <message id="62686">
        <source>Exceed the jump setting size:4095!</source>
        <translation>Exceed the jump setting size:4095!</translation>
    </message>
    <message id="62687">
        <source>Invalid file handle. Error is %1.[CAPI_Mgr::scanLibByType]</source>
        <translation>Invalid file handle. Error is %1.[CAPI_Mgr::scanLibByType]</translation>
    </message>
    <message id="62688">
        <source>FindNextFile error. Error is %1.</source>
        <translation>FindNextFile error. Error is %1.</translation>
    </message>
    <message id="62689">
        <source>Fail!</source>
        <translation>Fail!</translation>
    </message>
    <message id="62690">
        <source>Reading parameter from DUT...</source>
        <translation>Reading parameter from DUT...</translation>
    </message>
    <message id="62691">
        <source>Reading "%1" from DUT...</source>
        <translation>Reading "%1" from DUT...</translation>
    </message>
    <message id="62692">
        <source>Reading "Program" from project...</source>
        <translation>Reading "Program" from project...</translation>
    </message>
    <message id="62693">
        <source>Writing "%1"...</source>
        <translation>Writing "%1"...</translation>
    </message>
    <message id="62694">
        <source>Writing "Parameter"...</source>
        <translation>Writing "Parameter"...</translation>
    </message>
    <message id="62695">
        <source>Writing "Section size configuration"...</source>
        <translation>Writing "Section size configuration"...</translation>
    </message>
    <message id="62696">
        <source>Writing "Program"...</source>
        <translation>Writing "Program"...</translation>
    </message>
    <message id="62697">
        <source>Burning and verifying...</source>
        <translation>Burning and verifying...</translation>
    </message>
    <message id="62698">
        <source>Writing "Parameter"...FAIL!</source>
        <translation>Writing "Parameter"...FAIL!</translation>
    </message>
    <message id="62699">
        <source>Object version is not matched!</source>
        <translation>Object version is not matched!</translation>
    </message>
    <message id="62800">
        <source>Read Exceeds MAX Data no. !</source>
        <translation>Read Exceeds MAX Data no. !</translation>
    </message>
    <message id="62801">
        <source>Read CFG Exceeds MAX no. !</source>
        <translation>Read CFG Exceeds MAX no. !</translation>
    </message>
    <message id="62802">
        <source> Comm port Sending Failed !</source>
        <translation> Comm port Sending Failed !</translation>
    </message>
    <message id="62803">
        <source>Comm port read Error !</source>
        <translation>Comm port read Error !</translation>
    </message>
    <message id="62804">
        <source> Read_CFG_RTU Read Fail !</source>
        <translation> Read_CFG_RTU Read Fail !</translation>
    </message>
    <message id="62805">
        <source>Read Data Length Error !</source>
        <translation>Read Data Length Error !</translation>
    </message>
    <message id="62806">
        <source>Read Data Length Error ! %1</source>
        <translation>Read Data Length Error ! %1</translation>
    </message>
    <message id="62807">
        <source>Cmd Parameter Err ! Not Supported !</source>
        <translation>Cmd Parameter Err ! Not Supported !</translation>
    </message>
    <message id="62808">
        <source>Cmd Parameter Err ! Not Supported </source>
        <translation>Cmd Parameter Err ! Not Supported </translation>
    </message>
    <message id="62809">
        <source>Data Length Error !</source>
        <translation>Data Length Error !</translation>
    </message>
    <message id="62810">
        <source>Read_CFG_RTU error 5 !</source>
        <translation>Read_CFG_RTU error 5 !</translation>
    </message>
    <message id="62811">
        <source>Read_CFG_RTU Data Length error!</source>
        <translation>Read_CFG_RTU Data Length error!</translation>
    </message>
    <message id="62812">
        <source>Password Err ! Parameter is write Protected !</source>
        <translation>Password Err ! Parameter is write Protected !</translation>
    </message>
    <message id="62813">
        <source>Download Err ! Not Supported !</source>
        <translation>Download Err ! Not Supported !</translation>
    </message>
    <message id="62814">
        <source>Upload Err ! Not Supported !</source>
        <translation>Upload Err ! Not Supported !</translation>
    </message>
    <message id="62815">
        <source>Upload Err ! Data Length Error !</source>
        <translation>Upload Err ! Data Length Error !</translation>
    </message>
    <message id="62816">
        <source>Read Data no. Error !</source>
        <translation>Read Data no. Error !</translation>
    </message>
    <message id="62817">
        <source>Read_CFG_RTU Data No error!</source>
        <translation>Read_CFG_RTU Data No error!</translation>
    </message>
    <message id="62818">
        <source>Read CRC Check Error !</source>
        <translation>Read CRC Check Error !</translation>
    </message>
    <message id="62819">
        <source>Read_CFG_RTU CRC error!</source>
        <translation>Read_CFG_RTU CRC error!</translation>
    </message>
    <message id="62820">
        <source>Comm port no response !</source>
        <translation>Comm port no response !</translation>
    </message>
    <message id="62821">
        <source>Read STX Error !</source>
        <translation>Read STX Error !</translation>
    </message>
    <message id="62822">
        <source>Read LRC Check Error !</source>
        <translation>Read LRC Check Error !</translation>
    </message>
    <message id="62823">
        <source>Comm port Sending Error !</source>
        <translation>Comm port Sending Error !</translation>
    </message>
    <message id="62824">
        <source>dwReadLength == 0 !</source>
        <translation>dwReadLength == 0 !</translation>
    </message>
    <message id="62825">
        <source>dwReadLength == 0</source>
        <translation>dwReadLength == 0</translation>
    </message>
    <message id="62826">
        <source>Read Data number Error !</source>
        <translation>Read Data number Error !</translation>
    </message>
    <message id="62827">
        <source>Com port already opened !</source>
        <translation>Com port already opened !</translation>
    </message>
    <message id="62828">
        <source>Com port open Failed !</source>
        <translation>Com port open Failed !</translation>
    </message>
    <message id="62829">
        <source>DCB Set Error ! Code = %1</source>
        <translation>DCB Set Error ! Code = %1</translation>
    </message>
    <message id="62830">
        <source>DCB Error !</source>
        <translation>DCB Error !</translation>
    </message>
    <message id="62831">
        <source>Auto Detection Baud/Protocol Failed !</source>
        <translation>Auto Detection Baud/Protocol Failed !</translation>
    </message>
    <message id="62832">
        <source>Block transfer needs RTU framing: not available in ASCII framing !</source>
        <translation>Block transfer needs RTU framing: not available in ASCII framing !</translation>
    </message>
    <message id="62833">
        <source>Nothing was written to the drive.</source>
        <translation>Nothing was written to the drive.</translation>
    </message>
    <message id="62834">
        <source>Written before the failure: %1.</source>
        <translation>Written before the failure: %1.</translation>
    </message>
    <message id="62835">
        <source>%1 %2 words at %3</source>
        <translation>%1 %2 words at %3</translation>
    </message>
    <message id="62836">
        <source>code</source>
        <translation>code</translation>
    </message>
    <message id="62837">
        <source>%1 size</source>
        <translation>%1 size</translation>
    </message>
    <message id="62838">
        <source>program length</source>
        <translation>program length</translation>
    </message>
    <message id="62839">
        <source>actual DV length</source>
        <translation>actual DV length</translation>
    </message>
    <message id="62840">
        <source>actual auto-DV length</source>
        <translation>actual auto-DV length</translation>
    </message>
    <message id="62841">
        <source>auto-DV start</source>
        <translation>auto-DV start</translation>
    </message>
    <message id="62842">
        <source>table version</source>
        <translation>table version</translation>
    </message>
    <message id="62843">
        <source>program stopped</source>
        <translation>program stopped</translation>
    </message>
    <message id="62844">
        <source>burn prepared</source>
        <translation>burn prepared</translation>
    </message>
    <message id="62845">
        <source>user program mode</source>
        <translation>user program mode</translation>
    </message>
    <message id="62846">
        <source>debug mode on</source>
        <translation>debug mode on</translation>
    </message>
    <message id="62847">
        <source>debug mode off</source>
        <translation>debug mode off</translation>
    </message>
    <message id="62848">
        <source>Assign Used API Addr Error</source>
        <translation>Assign Used API Addr Error</translation>
    </message>
    <message id="62849">
        <source>Add ST_Ext  Error</source>
        <translation>Add ST_Ext  Error</translation>
    </message>
    <message id="62850">
        <source>Open %1 ...</source>
        <translation>Open %1 ...</translation>
    </message>
    <message id="62851">
        <source>Compile %1 ...</source>
        <translation>Compile %1 ...</translation>
    </message>
    <message id="62852">
        <source>The project has no device to build.</source>
        <translation>The project has no device to build.</translation>
    </message>
    <message id="62853">
        <source>The project could not be opened.</source>
        <translation>The project could not be opened.</translation>
    </message>
    <message id="62854">
        <source>The report %1 could not be written: %2</source>
        <translation>The report %1 could not be written: %2</translation>
    </message>
    <message id="62855">
        <source>Report: %1</source>
        <translation>Report: %1</translation>
    </message>
    <message id="62856">
        <source>FAIL</source>
        <translation>FAIL</translation>
    </message>
    <message id="62857">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="62858">
        <source>ReadTWXNET_Station!</source>
        <translation>ReadTWXNET_Station!</translation>
    </message>
    <message id="62859">
        <source>SetTWXNET_Station!</source>
        <translation>SetTWXNET_Station!</translation>
    </message>
    <message id="62860">
        <source>OffLine</source>
        <translation>OffLine</translation>
    </message>
    <message id="62861">
        <source>Unknow Device</source>
        <translation>Unknow Device</translation>
    </message>
    <message id="62862">
        <source>%1Offline</source>
        <translation>%1Offline</translation>
    </message>
    <message id="62863">
        <source>[%1]%2(New Device)</source>
        <translation>[%1]%2(New Device)</translation>
    </message>
    <message id="62864">
        <source>[%1]%2(Offline)</source>
        <translation>[%1]%2(Offline)</translation>
    </message>
    <message id="62865">
        <source>[%1]%2(New Device:%3)</source>
        <translation>[%1]%2(New Device:%3)</translation>
    </message>
    <message id="62866">
        <source>Group %1 reports %2 parameters.</source>
        <translation>Group %1 reports %2 parameters.</translation>
    </message>
    <message id="62867">
        <source>ERROR compare: %1</source>
        <translation>ERROR compare: %1</translation>
    </message>
    <message id="62868">
        <source>[%1]%2 cannot be expanded: %3</source>
        <translation>[%1]%2 cannot be expanded: %3</translation>
    </message>
    <message id="62869">
        <source>ERROR LAUNCH task %1: %2</source>
        <translation>ERROR LAUNCH task %1: %2</translation>
    </message>
    <message id="62870">
        <source>Error!!! fnDetectDepthForMergeLine-&gt;former_col</source>
        <translation>Error!!! fnDetectDepthForMergeLine-&gt;former_col</translation>
    </message>
    <message id="62871">
        <source>The library name &quot;%1&quot; %2.</source>
        <translation>The library name &quot;%1&quot; %2.</translation>
    </message>
    <message id="62872">
        <source>is empty</source>
        <translation>is empty</translation>
    </message>
    <message id="62873">
        <source>holds a path separator</source>
        <translation>holds a path separator</translation>
    </message>
    <message id="62874">
        <source>holds &quot;..&quot;</source>
        <translation>holds &quot;..&quot;</translation>
    </message>
    <message id="62875">
        <source>holds the character '%1', which a name may not hold</source>
        <translation>holds the character '%1', which a name may not hold</translation>
    </message>
    <message id="62876">
        <source>%1 Library: %2 saved!</source>
        <translation>%1 Library: %2 saved!</translation>
    </message>
    <message id="62877">
        <source>%1 Library %2 saved fail</source>
        <translation>%1 Library %2 saved fail</translation>
    </message>
    <message id="62878">
        <source>The help folder of library %1 could not be made: %2</source>
        <translation>The help folder of library %1 could not be made: %2</translation>
    </message>
    <message id="62879">
        <source>The library %1 was not read completely from its file and is not written over it.</source>
        <translation>The library %1 was not read completely from its file and is not written over it.</translation>
    </message>
    <message id="62880">
        <source>The file %1 already exists.</source>
        <translation>The file %1 already exists.</translation>
    </message>
    <message id="62881">
        <source>The file %1 could not be renamed to %2.</source>
        <translation>The file %1 could not be renamed to %2.</translation>
    </message>
    <message id="62892">
        <source>Length limit:15</source>
        <translation>Length limit:15</translation>
    </message>
    <message id="62893">
        <source>Invalid character</source>
        <translation>Invalid character</translation>
    </message>
    <message id="62894">
        <source>Empty content</source>
        <translation>Empty content</translation>
    </message>
    <message id="62895">
        <source>Not allow__</source>
        <translation>Not allow__</translation>
    </message>
    <message id="62896">
        <source>Last character is not allow</source>
        <translation>Last character is not allow</translation>
    </message>
    <message id="62897">
        <source>ID match</source>
        <translation>ID match</translation>
    </message>
    <message id="62898">
        <source>ID is not match</source>
        <translation>ID is not match</translation>
    </message>
    <message id="62899">
        <source>Open file error</source>
        <translation>Open file error</translation>
    </message>
    <message id="62900">
        <source>Allocate memory fail</source>
        <translation>Allocate memory fail</translation>
    </message>
    <message id="62901">
        <source>The Content is error</source>
        <translation>The Content is error</translation>
    </message>
    <message id="62902">
        <source>File format error</source>
        <translation>File format error</translation>
    </message>
    <message id="62903">
        <source>CRC error</source>
        <translation>CRC error</translation>
    </message>
    <message id="62904">
        <source>Version error</source>
        <translation>Version error</translation>
    </message>
    <message id="62905">
        <source>Program size: %1(Words)</source>
        <translation>Program size: %1(Words)</translation>
    </message>
    <message id="62906">
        <source>%1 size: %2(Words)</source>
        <translation>%1 size: %2(Words)</translation>
    </message>
    <message id="62907">
        <source>%1 size: %2(x2 Words)</source>
        <translation>%1 size: %2(x2 Words)</translation>
    </message>
    <message id="62908">
        <source>Auto DV Addr: %1</source>
        <translation>Auto DV Addr: %1</translation>
    </message>
    <message id="62910">
        <source>%1 is not a folder</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message id="62911">
        <source>%1 is open to other users</source>
        <translation>%1 is open to other users</translation>
    </message>
    <message id="62912">
        <source>%1 cannot be made</source>
        <translation>%1 cannot be made</translation>
    </message>
    <message id="62913">
        <source>100(ms):T0~T%1,
10(ms) :T0~T%1</source>
        <translation>100(ms):T0~T%1,
10(ms) :T0~T%1</translation>
    </message>
    <message id="62914">
        <source>100(ms):T0~T%1,
10(ms) :T%2~T%3</source>
        <translation>100(ms):T0~T%1,
10(ms) :T%2~T%3</translation>
    </message>
    <message id="62915">
        <source>Upper Counter:CU0~CU%1,
Down Counter: CD0~CD%2</source>
        <translation>Upper Counter:CU0~CU%1,
Down Counter: CD0~CD%2</translation>
    </message>
    <message id="62916">
        <source>Can't support the project file!</source>
        <translation>Can't support the project file!</translation>
    </message>
    <message id="33844">
        <source>Search References (Middle Button)</source>
        <translation>Search References (Middle Button)</translation>
    </message>
    <message id="63410">
        <source>The file is larger than %1 MB: it is not a variable file.</source>
        <translation>The file is larger than %1 MB: it is not a variable file.</translation>
    </message>
    <message id="63411">
        <source>%1 is not a file that can be read (a folder, a device or a pipe).</source>
        <translation>%1 is not a file that can be read (a folder, a device or a pipe).</translation>
    </message>
    <message id="63412">
        <source>The comment is longer than %1 characters: the variable files cannot hold it.</source>
        <translation>The comment is longer than %1 characters: the variable files cannot hold it.</translation>
    </message>
    <message id="63413">
        <source>The comment holds a character that no text file holds (code %1): only tabs and line breaks may stand among its letters.</source>
        <translation>The comment holds a character that no text file holds (code %1): only tabs and line breaks may stand among its letters.</translation>
    </message>
    <message id="63414">
        <source>There are more than %1 variables: none of them was taken.</source>
        <translation>There are more than %1 variables: none of them was taken.</translation>
    </message>
    <message id="63660">
        <source>(Words)</source>
        <translation>(Words)</translation>
    </message>
    <message id="63661">
        <source>(x2 Words)</source>
        <translation>(x2 Words)</translation>
    </message>
    <message id="63662">
        <source>P=(22K- DV-DH-628)(Words)</source>
        <translation>P=(22K- DV-DH-628)(Words)</translation>
    </message>
    <message id="63663">
        <source>MV+X+Y=1K(Words)</source>
        <translation>MV+X+Y=1K(Words)</translation>
    </message>
    <message id="63664">
        <source>T+CU+CD=1K(Words)</source>
        <translation>T+CU+CD=1K(Words)</translation>
    </message>
    <message id="63665">
        <source>MMM d yyyy</source>
        <translation>MMM d yyyy</translation>
    </message>
    <message id="63666">
        <source>Write download image</source>
        <translation>Write download image</translation>
    </message>
    <message id="63667">
        <source>Command entry</source>
        <translation>Command entry</translation>
    </message>
    <message id="63668">
        <source>Choose the folder</source>
        <translation>Choose the folder</translation>
    </message>
    <message id="63669">
        <source>Help home page</source>
        <translation>Help home page</translation>
    </message>
    <message id="63670">
        <source>Enable error catch</source>
        <translation>Enable error catch</translation>
    </message>
    <message id="63671">
        <source>Download the project into the drive first, then write the download image again.</source>
        <translation>Download the project into the drive first, then write the download image again.</translation>
    </message>
    <message id="63700">
        <source>The image says it holds MH words, but its MH count is %1.</source>
        <translation>The image says it holds MH words, but its MH count is %1.</translation>
    </message>
    <message id="63701">
        <source>The image says it holds a program, but its program holds %1 words.</source>
        <translation>The image says it holds a program, but its program holds %1 words.</translation>
    </message>
    <message id="63702">
        <source>The image's DV section (%1 words) and DH section (%2 words) exceed the drive's %3 data words.</source>
        <translation>The image's DV section (%1 words) and DH section (%2 words) exceed the drive's %3 data words.</translation>
    </message>
    <message id="63703">
        <source>The image's program of %1 words exceeds the drive's code area of %2 words.</source>
        <translation>The image's program of %1 words exceeds the drive's code area of %2 words.</translation>
    </message>
    <message id="63704">
        <source>The image holds no DH words to write.</source>
        <translation>The image holds no DH words to write.</translation>
    </message>
    <message id="63705">
        <source>The image holds no parameters to write.</source>
        <translation>The image holds no parameters to write.</translation>
    </message>
    <message id="63706">
        <source>The image's parameters are those of a %1 drive, not of the connected %2 drive.</source>
        <translation>The image's parameters are those of a %1 drive, not of the connected %2 drive.</translation>
    </message>
    <message id="63707">
        <source>The servo of axis %1 is on: switch it off before the parameters are written.</source>
        <translation>The servo of axis %1 is on: switch it off before the parameters are written.</translation>
    </message>
    <message id="63750">
        <source>%1 is too wide for %2: type 0x and at most %3 hexadecimal digits.</source>
        <translation>%1 is too wide for %2: type 0x and at most %3 hexadecimal digits.</translation>
    </message>
    <message id="63751">
        <source>%1 is too wide for a register of %2 words: type 0x and at most %3 hexadecimal digits.</source>
        <translation>%1 is too wide for a register of %2 words: type 0x and at most %3 hexadecimal digits.</translation>
    </message>
    <message id="63752">
        <source>%1 could not be set %2: %3</source>
        <translation>%1 could not be set %2: %3</translation>
    </message>
    <message id="63753">
        <source>The input %1 could not be forced %2: %3</source>
        <translation>The input %1 could not be forced %2: %3</translation>
    </message>
    <message id="63754">
        <source>The input %1 could not be released: %2</source>
        <translation>The input %1 could not be released: %2</translation>
    </message>
    <message id="63755">
        <source>The forced inputs could not all be released: %1</source>
        <translation>The forced inputs could not all be released: %1</translation>
    </message>
    <message id="63776">
        <source>%1 was written into %2; the drive now holds %3.</source>
        <translation>%1 was written into %2; the drive now holds %3.</translation>
    </message>
    <message id="63800">
        <source>read-only</source>
        <translation>read-only</translation>
    </message>
    <message id="64210">
        <source>The drive refused the check before the write (%1). Nothing was written.</source>
        <translation>The drive refused the check before the write (%1). Nothing was written.</translation>
    </message>
    <message id="64211">
        <source>The drive stopped answering while the write was checked (%1). Nothing was written.</source>
        <translation>The drive stopped answering while the write was checked (%1). Nothing was written.</translation>
    </message>
    <message id="64212">
        <source>The image's timer and counter sizes do not fit together (T %1, T+CU %2, T+CU+CD %3 words).</source>
        <translation>The image's timer and counter sizes do not fit together (T %1, T+CU %2, T+CU+CD %3 words).</translation>
    </message>
    <message id="64213">
        <source>The image's %1 (%2) exceeds the drive's %3 timers and counters.</source>
        <translation>The image's %1 (%2) exceeds the drive's %3 timers and counters.</translation>
    </message>
    <message id="64214">
        <source>The image's MV, X and Y sections (%1, %2 and %3 words) exceed the drive's %4 words.</source>
        <translation>The image's MV, X and Y sections (%1, %2 and %3 words) exceed the drive's %4 words.</translation>
    </message>
    <message id="64215">
        <source>The image's DV section, DH section and program (%1, %2 and %3 words) exceed the drive's %4 data words.</source>
        <translation>The image's DV section, DH section and program (%1, %2 and %3 words) exceed the drive's %4 data words.</translation>
    </message>
    <message id="64216">
        <source>The alarm of axis %1 was not reset (%2).</source>
        <translation>The alarm of axis %1 was not reset (%2).</translation>
    </message>
    <message id="64217">
        <source>The servo of axis %1 was not switched (%2).</source>
        <translation>The servo of axis %1 was not switched (%2).</translation>
    </message>
    <message id="64218">
        <source>The maximum scan time of task %1 was not reset (%2).</source>
        <translation>The maximum scan time of task %1 was not reset (%2).</translation>
    </message>
    <message id="64219">
        <source>%1 was not toggled (%2).</source>
        <translation>%1 was not toggled (%2).</translation>
    </message>
    <message id="64290">
        <source>The port failed while the write was checked (%1). Nothing was written.</source>
        <translation>The port failed while the write was checked (%1). Nothing was written.</translation>
    </message>
    <message id="64291">
        <source>The port failed during the download: %1</source>
        <translation>The port failed during the download: %1</translation>
    </message>
    <message id="64292">
        <source>The port failed during the image read, while %1.</source>
        <translation>The port failed during the image read, while %1.</translation>
    </message>
    <message id="64293">
        <source>The drive's hidden parameters may have been left open.</source>
        <translation>The drive's hidden parameters may have been left open.</translation>
    </message>
    <message id="63560">
        <source>the folder "%1" does not exist</source>
        <translation>the folder "%1" does not exist</translation>
    </message>
    <message id="63561">
        <source>"%1" is not a folder</source>
        <translation>"%1" is not a folder</translation>
    </message>
    <message id="63562">
        <source>its temporary file "%1" was removed before it replaced the file</source>
        <translation>its temporary file "%1" was removed before it replaced the file</translation>
    </message>
    <message id="63563">
        <source>Cannot save "%1": %2</source>
        <translation>Cannot save "%1": %2</translation>
    </message>
    <message id="63564">
        <source>Cannot save: no file name</source>
        <translation>Cannot save: no file name</translation>
    </message>
    <message id="63565">
        <source>No space left on device</source>
        <translation>No space left on device</translation>
    </message>
    <message id="63566">
        <source>File too large</source>
        <translation>File too large</translation>
    </message>
    <message id="63567">
        <source>The folder does not exist</source>
        <translation>The folder does not exist</translation>
    </message>
    <message id="63568">
        <source>Permission denied</source>
        <translation>Permission denied</translation>
    </message>
    <message id="63569">
        <source>Read-only file system</source>
        <translation>Read-only file system</translation>
    </message>
    <message id="63570">
        <source>The file could not be written</source>
        <translation>The file could not be written</translation>
    </message>
    <message id="63571">
        <source>Cannot read "%1": %2</source>
        <translation>Cannot read "%1": %2</translation>
    </message>
    <message id="63572">
        <source>the file is too large (%1 MB; such a file holds at most %2 MB)</source>
        <translation>the file is too large (%1 MB; such a file holds at most %2 MB)</translation>
    </message>
    <message id="63573">
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message id="63574">
        <source>General failure</source>
        <translation>General failure</translation>
    </message>
    <message id="63575">
        <source>Out of memory</source>
        <translation>Out of memory</translation>
    </message>
    <message id="63576">
        <source>Invalid operation on this element</source>
        <translation>Invalid operation on this element</translation>
    </message>
    <message id="63577">
        <source>The stream, storage or file does not exist</source>
        <translation>The stream, storage or file does not exist</translation>
    </message>
    <message id="63578">
        <source>Access denied: the element is open for reading only</source>
        <translation>Access denied: the element is open for reading only</translation>
    </message>
    <message id="63579">
        <source>Read past the end of the data, or the data could not be read</source>
        <translation>Read past the end of the data, or the data could not be read</translation>
    </message>
    <message id="63580">
        <source>An element of that name already exists</source>
        <translation>An element of that name already exists</translation>
    </message>
    <message id="63581">
        <source>Not a compound file, or the compound file is damaged</source>
        <translation>Not a compound file, or the compound file is damaged</translation>
    </message>
    <message id="63582">
        <source>Invalid element name (empty or longer than 31 characters)</source>
        <translation>Invalid element name (empty or longer than 31 characters)</translation>
    </message>
    <message id="63583">
        <source>Invalid access mode</source>
        <translation>Invalid access mode</translation>
    </message>
    <message id="63584">
        <source>The compound file is damaged</source>
        <translation>The compound file is damaged</translation>
    </message>
    <message id="63585">
        <source>Error 0x%1</source>
        <translation>Error 0x%1</translation>
    </message>
    <message id="63586">
        <source>The compressed data are damaged</source>
        <translation>The compressed data are damaged</translation>
    </message>
    <message id="63587">
        <source>The compressed data end early</source>
        <translation>The compressed data end early</translation>
    </message>
    <message id="63588">
        <source>The file expands beyond %1 MB</source>
        <translation>The file expands beyond %1 MB</translation>
    </message>
    <message id="63589">
        <source>Not enough memory to decompress the file</source>
        <translation>Not enough memory to decompress the file</translation>
    </message>
    <message id="63590">
        <source>The compressed file is too large</source>
        <translation>The compressed file is too large</translation>
    </message>
    <message id="63591">
        <source>A sector chain points past the end of the file</source>
        <translation>A sector chain points past the end of the file</translation>
    </message>
    <message id="63592">
        <source>Two chains of the compound file share a sector</source>
        <translation>Two chains of the compound file share a sector</translation>
    </message>
    <message id="63593">
        <source>A sector chain points outside the allocation table</source>
        <translation>A sector chain points outside the allocation table</translation>
    </message>
    <message id="63594">
        <source>A sector chain of the compound file is broken</source>
        <translation>A sector chain of the compound file is broken</translation>
    </message>
    <message id="63595">
        <source>The compound file header names an unknown sector size</source>
        <translation>The compound file header names an unknown sector size</translation>
    </message>
    <message id="63596">
        <source>The compound file header names an unknown mini sector layout</source>
        <translation>The compound file header names an unknown mini sector layout</translation>
    </message>
    <message id="63597">
        <source>The compound file is shorter than its header</source>
        <translation>The compound file is shorter than its header</translation>
    </message>
    <message id="63598">
        <source>The compound file's allocation table is larger than the file</source>
        <translation>The compound file's allocation table is larger than the file</translation>
    </message>
    <message id="63599">
        <source>The compound file's allocation table is incomplete</source>
        <translation>The compound file's allocation table is incomplete</translation>
    </message>
    <message id="63600">
        <source>The compound file has no directory</source>
        <translation>The compound file has no directory</translation>
    </message>
    <message id="63601">
        <source>Directory entry %1 has a damaged name</source>
        <translation>Directory entry %1 has a damaged name</translation>
    </message>
    <message id="63602">
        <source>Directory entry %1 has a name longer than 31 characters</source>
        <translation>Directory entry %1 has a name longer than 31 characters</translation>
    </message>
    <message id="63603">
        <source>Directory entry %1 claims more bytes than the file holds</source>
        <translation>Directory entry %1 claims more bytes than the file holds</translation>
    </message>
    <message id="63604">
        <source>The compound file's directory has no root entry</source>
        <translation>The compound file's directory has no root entry</translation>
    </message>
    <message id="63605">
        <source>The compound file's storages nest deeper than %1 levels</source>
        <translation>The compound file's storages nest deeper than %1 levels</translation>
    </message>
    <message id="63606">
        <source>A directory entry links outside the directory</source>
        <translation>A directory entry links outside the directory</translation>
    </message>
    <message id="63607">
        <source>The directory entries link in a circle or share an entry</source>
        <translation>The directory entries link in a circle or share an entry</translation>
    </message>
    <message id="63608">
        <source>A storage of the compound file holds more than %1 elements</source>
        <translation>A storage of the compound file holds more than %1 elements</translation>
    </message>
    <message id="63609">
        <source>Directory entry %1 has an empty name</source>
        <translation>Directory entry %1 has an empty name</translation>
    </message>
    <message id="63610">
        <source>The streams of the compound file claim more bytes than the file holds</source>
        <translation>The streams of the compound file claim more bytes than the file holds</translation>
    </message>
    <message id="63611">
        <source>Directory entry %1 has an unknown kind</source>
        <translation>Directory entry %1 has an unknown kind</translation>
    </message>
    <message id="63612">
        <source>A storage holds "%1" twice</source>
        <translation>A storage holds "%1" twice</translation>
    </message>
    <message id="63613">
        <source>A mini sector chain points past the end of the mini stream</source>
        <translation>A mini sector chain points past the end of the mini stream</translation>
    </message>
    <message id="63614">
        <source>Two streams of the compound file share a mini sector</source>
        <translation>Two streams of the compound file share a mini sector</translation>
    </message>
    <message id="63615">
        <source>A stream ends past the end of the mini stream</source>
        <translation>A stream ends past the end of the mini stream</translation>
    </message>
    <message id="63616">
        <source>Not a compound file</source>
        <translation>Not a compound file</translation>
    </message>
    <message id="63617">
        <source>The compound file is larger than %1 MB</source>
        <translation>The compound file is larger than %1 MB</translation>
    </message>
    <message id="63618">
        <source>Not enough memory to read the compound file</source>
        <translation>Not enough memory to read the compound file</translation>
    </message>
    <message id="63619">
        <source>A storage holds more than %1 elements</source>
        <translation>A storage holds more than %1 elements</translation>
    </message>
    <message id="63620">
        <source>The storages nest deeper than %1 levels</source>
        <translation>The storages nest deeper than %1 levels</translation>
    </message>
    <message id="63621">
        <source>The element name "%1" is empty or longer than 31 characters</source>
        <translation>The element name "%1" is empty or longer than 31 characters</translation>
    </message>
    <message id="63622">
        <source>An element name holds a zero character</source>
        <translation>An element name holds a zero character</translation>
    </message>
    <message id="63623">
        <source>The compound file would be larger than %1 MB</source>
        <translation>The compound file would be larger than %1 MB</translation>
    </message>
    <message id="63624">
        <source>Not enough memory to write the compound file</source>
        <translation>Not enough memory to write the compound file</translation>
    </message>
    <message id="64320">
        <source>Another program took COM%1 (%2). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>Another program took COM%1 (%2). Movik is offline; the values shown are the last ones read, not current.</translation>
    </message>
    <message id="64440">
        <source>The panel has stopped reading the drive (%1): its "%2" button resumes reading.</source>
        <translation>The panel has stopped reading the drive (%1): its "%2" button resumes reading.</translation>
    </message>
    <message id="64420">
        <source>Error! The drive could not be read to compare it with the project (%1).</source>
        <translation>Error! The drive could not be read to compare it with the project (%1).</translation>
    </message>
</context>
</TS>
